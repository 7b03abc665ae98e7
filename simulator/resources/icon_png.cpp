// Writes the workbench's icon as a PNG file, so that the desktop's menu shows
// the picture the program's windows show: tavrin_icon <icon.png>.
#include <QImage>
#include <cstdio>

#include "simulator/resources/resource_ids.h"
#include "simulator/resources/resources.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavrin_icon <icon.png>\n");
    return 2;
  }
  for (const IconResource& icon : WorkbenchResources().icons) {
    if (icon.id != IDI_TAVRIN) continue;
    const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height, icon.width * 4,
                       QImage::Format_ARGB32);
    if (image.save(QString::fromLocal8Bit(argv[1]), "PNG")) return 0;
    std::fprintf(stderr, "tavrin_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(stderr, "tavrin_icon: the workbench has no icon %u\n", IDI_TAVRIN);
  return 1;
}
