// Fits a picture into the square icon of the desktop's icon theme at one
// size: fit_icon <picture> <size> <icon.png>. The picture keeps its
// proportions, centred on a clear ground. Enlarged by a whole factor (a
// 32-pixel icon at 256) its pixels are repeated, so that a drawing made pixel
// by pixel stays sharp; any other size is smoothed.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fit_icon <picture> <size> <icon.png>\n");
    return 2;
  }
  const QImage picture(QString::fromLocal8Bit(argv[1]));
  if (picture.isNull()) {
    std::fprintf(stderr, "fit_icon: cannot read the picture %s\n", argv[1]);
    return 1;
  }
  const int size = std::atoi(argv[2]);
  if (size <= 0) {
    std::fprintf(stderr, "fit_icon: %s is not a size in pixels\n", argv[2]);
    return 2;
  }
  const bool wholeFactor = size % std::max(picture.width(), picture.height()) == 0;
  const QImage fitted = picture.scaled(size, size, Qt::KeepAspectRatio,
                                       wholeFactor ? Qt::FastTransformation : Qt::SmoothTransformation);
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
  painter.end();
  if (icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) return 0;
  std::fprintf(stderr, "fit_icon: cannot write %s\n", argv[3]);
  return 1;
}
