#include "launchers/dibujos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace launchers {

namespace {

// The picture box shows 349 pixels across; wider pictures would be cut.
constexpr QSize TAMANOS[NUM_EJEMPLOS] = {{337, 211}, {229, 193}, {349, 169}, {289, 193},
                                         {289, 192}, {349, 193}, {349, 200}, {229, 133}};

const QColor AZUL(0x00, 0x40, 0xA0);
const QColor ROJO(0xC0, 0x00, 0x00);

void Flecha(QPainter& p, QPointF desde, QPointF hasta, const QColor& color = Qt::black) {
  p.save();
  p.setPen(QPen(color, 1.5));
  p.setBrush(color);
  p.drawLine(desde, hasta);
  const double angulo = std::atan2(hasta.y() - desde.y(), hasta.x() - desde.x());
  const double punta = 7;
  QPolygonF cabeza;
  cabeza << hasta << hasta - QPointF(punta * std::cos(angulo - 0.4), punta * std::sin(angulo - 0.4))
         << hasta - QPointF(punta * std::cos(angulo + 0.4), punta * std::sin(angulo + 0.4));
  p.drawPolygon(cabeza);
  p.restore();
}

void Texto(QPainter& p, QPointF donde, const QString& texto, const QColor& color = Qt::black) {
  p.save();
  p.setPen(color);
  p.drawText(donde, texto);
  p.restore();
}

// A force, flow or current: a red arrow with its name.
void Flujo(QPainter& p, QPointF desde, QPointF hasta, const QString& nombre, QPointF donde) {
  Flecha(p, desde, hasta, ROJO);
  Texto(p, donde, nombre, ROJO);
}

// Short slanted strokes along a line, the usual mark of a fixed ground or wall.
void Rayado(QPainter& p, QPointF a, QPointF b, QPointF trazo) {
  p.drawLine(a, b);
  const double largo = std::hypot(b.x() - a.x(), b.y() - a.y());
  const int marcas = static_cast<int>(largo / 7);
  for (int i = 0; i <= marcas; ++i) {
    QPointF punto = a + (b - a) * (marcas ? static_cast<double>(i) / marcas : 0.0);
    p.drawLine(punto, punto + trazo);
  }
}

void Nudo(QPainter& p, QPointF centro, const QString& nombre, QPointF desplazamiento) {
  p.save();
  p.setBrush(Qt::white);
  p.drawEllipse(centro, 4, 4);
  p.restore();
  Texto(p, centro + desplazamiento, nombre);
}

void Muelle(QPainter& p, QPointF a, QPointF b, const QString& nombre) {
  QPainterPath camino(a);
  const int vueltas = 8;
  const double paso = (b.x() - a.x()) / (vueltas + 2);
  camino.lineTo(a.x() + paso, a.y());
  for (int i = 0; i < vueltas; ++i) {
    camino.lineTo(a.x() + paso * (i + 1.5), a.y() + (i % 2 ? 7 : -7));
  }
  camino.lineTo(b.x() - paso, b.y());
  camino.lineTo(b);
  p.drawPath(camino);
  Texto(p, QPointF((a.x() + b.x()) / 2 - 6, a.y() - 12), nombre);
}

void Resistencia(QPainter& p, QPointF a, QPointF b, const QString& nombre) {
  const QPointF medio = (a + b) / 2;
  const bool horizontal = std::abs(b.x() - a.x()) > std::abs(b.y() - a.y());
  const QSizeF caja = horizontal ? QSizeF(28, 10) : QSizeF(10, 28);
  const QRectF cuerpo(medio - QPointF(caja.width() / 2, caja.height() / 2), caja);
  p.drawLine(a, b);
  p.save();
  p.setBrush(Qt::white);
  p.drawRect(cuerpo);
  p.restore();
  Texto(p, horizontal ? cuerpo.topLeft() + QPointF(6, -4) : cuerpo.topRight() + QPointF(4, 18), nombre);
}

void CelosiaPlana(QPainter& p) {
  const QPointF n1(90, 150), n2(180, 62), n3(270, 150);
  p.setPen(QPen(AZUL, 3));
  p.drawLine(n1, n2);
  p.drawLine(n2, n3);
  p.drawLine(n1, n3);
  p.setPen(Qt::black);
  Texto(p, QPointF(120, 98), "1");
  Texto(p, QPointF(232, 98), "2");
  Texto(p, QPointF(176, 144), "3");
  Nudo(p, n1, "1", QPointF(-14, -6));
  Nudo(p, n2, "2", QPointF(8, -6));
  Nudo(p, n3, "3", QPointF(8, -6));
  Flujo(p, QPointF(180, 14), QPointF(180, 56), "F", QPointF(186, 28));
  // Pinned support at 1, roller at 3.
  p.drawPolygon(QPolygonF({n1 + QPointF(0, 4), n1 + QPointF(-12, 22), n1 + QPointF(12, 22)}));
  Rayado(p, n1 + QPointF(-16, 22), n1 + QPointF(16, 22), QPointF(-5, 6));
  p.drawPolygon(QPolygonF({n3 + QPointF(0, 4), n3 + QPointF(-12, 20), n3 + QPointF(12, 20)}));
  p.drawEllipse(n3 + QPointF(-7, 24), 4, 4);
  p.drawEllipse(n3 + QPointF(7, 24), 4, 4);
  Rayado(p, n3 + QPointF(-16, 28), n3 + QPointF(16, 28), QPointF(-5, 6));
  Flujo(p, QPointF(40, 150), QPointF(82, 150), "Ax", QPointF(44, 144));
  Flujo(p, QPointF(62, 205), QPointF(62, 168), "Ay", QPointF(44, 194));
  Flujo(p, QPointF(296, 205), QPointF(296, 168), "By", QPointF(302, 194));
  // Axes.
  const QPointF o(24, 80);
  Flecha(p, o, o + QPointF(40, 0));
  Flecha(p, o, o + QPointF(0, -40));
  Texto(p, o + QPointF(-12, 12), "O");
  Texto(p, o + QPointF(42, 12), "x");
  Texto(p, o + QPointF(6, -34), "y");
}

void TransmisionCalor(QPainter& p) {
  const QRectF muro(92, 30, 44, 140);
  p.setBrush(QColor(0xE0, 0xE0, 0xE0));
  p.drawRect(muro);
  p.setBrush(Qt::NoBrush);
  for (int y = 36; y < 170; y += 10) p.drawLine(QPointF(92, y + 6), QPointF(100, y - 2));
  Texto(p, QPointF(108, 104), "A");
  Flecha(p, QPointF(114, 182), QPointF(92, 182));
  Flecha(p, QPointF(114, 182), QPointF(136, 182));
  Texto(p, QPointF(110, 178), "L");
  // The temperature falls in the hot fluid, across the wall, and in the cold fluid.
  p.setPen(QPen(ROJO, 2));
  QPainterPath perfil(QPointF(10, 50));
  perfil.cubicTo(QPointF(60, 50), QPointF(80, 58), QPointF(92, 66));
  perfil.lineTo(QPointF(136, 126));
  perfil.cubicTo(QPointF(150, 136), QPointF(170, 142), QPointF(220, 142));
  p.drawPath(perfil);
  p.setPen(Qt::black);
  Texto(p, QPointF(12, 42), "TC");
  Texto(p, QPointF(66, 82), "tC");
  Texto(p, QPointF(142, 118), "tF");
  Texto(p, QPointF(196, 134), "TF");
  Flujo(p, QPointF(150, 48), QPointF(210, 48), "q", QPointF(176, 42));
}

void PresionesHidrostaticas(QPainter& p) {
  const double fondo = 140, referencia = 152;
  struct Vaso {
    double x, ancho, nivel;
    const char* indice;
  };
  const Vaso vasos[] = {{30, 50, 60, "1"}, {120, 36, 80, "2"}, {260, 60, 50, "n"}};
  p.setBrush(QColor(0xC8, 0xDC, 0xF0));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(30, fondo - 12, 290, 12));
  for (const Vaso& v : vasos) p.drawRect(QRectF(v.x, v.nivel, v.ancho, fondo - v.nivel));
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  for (const Vaso& v : vasos) {
    p.drawLine(QPointF(v.x, 20), QPointF(v.x, fondo));
    const bool ultimo = &v == &vasos[2];
    p.drawLine(QPointF(v.x + v.ancho, 20), QPointF(v.x + v.ancho, ultimo ? fondo : fondo - 12));
    p.save();
    p.setBrush(Qt::darkGray);
    p.drawRect(QRectF(v.x + 1, v.nivel - 6, v.ancho - 2, 6));
    p.restore();
    const QString i = QString::fromLatin1(v.indice);
    Flujo(p, QPointF(v.x + v.ancho / 2, v.nivel - 30), QPointF(v.x + v.ancho / 2, v.nivel - 8), "P" + i,
          QPointF(v.x + v.ancho / 2 + 4, v.nivel - 22));
    Texto(p, QPointF(v.x + v.ancho / 2 - 8, v.nivel + 22), "A" + i);
    Flecha(p, QPointF(v.x - 8, referencia), QPointF(v.x - 8, v.nivel));
    Texto(p, QPointF(v.x - 24, (v.nivel + referencia) / 2 - 6), "h" + i);
  }
  p.drawLine(QPointF(30, fondo), QPointF(320, fondo));
  p.drawLine(QPointF(156, fondo - 12), QPointF(260, fondo - 12));
  p.drawLine(QPointF(80, fondo - 12), QPointF(120, fondo - 12));
  Texto(p, QPointF(196, 100), "...");
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawLine(QPointF(10, referencia), QPointF(340, referencia));
  p.setPen(Qt::black);
  Texto(p, QPointF(150, 166), "h = 0,  P0");
}

void EstructuraHiperestatica(QPainter& p) {
  const double techo = 34;
  const QPointF p0(170, 150);
  const QPointF apoyos[] = {{70, techo}, {150, techo}, {240, techo}};
  Rayado(p, QPointF(50, techo), QPointF(260, techo), QPointF(6, -7));
  p.setPen(QPen(AZUL, 3));
  for (const QPointF& a : apoyos) p.drawLine(a, p0);
  p.setPen(Qt::black);
  for (int i = 0; i < 3; ++i) Nudo(p, apoyos[i], QString("P%1").arg(i + 1), QPointF(-22, 16));
  Nudo(p, p0, "P0", QPointF(-24, 14));
  Flecha(p, QPointF(20, techo), QPointF(282, techo));
  Texto(p, QPointF(272, techo - 6), "x");
  Flecha(p, QPointF(24, techo), QPointF(24, 185));
  Texto(p, QPointF(30, 182), "y");
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawLine(QPointF(170, techo), QPointF(170, 150));
  p.setPen(Qt::black);
  Texto(p, QPointF(174, 100), "L");
  Flujo(p, p0 + QPointF(6, 0), p0 + QPointF(66, 0), "F", p0 + QPointF(50, -6));
}

void CircuitoElectrico(QPainter& p) {
  const double arriba = 40, tierra = 168;
  const QPointF x1(80, arriba), x2(160, arriba), x3(232, arriba);
  p.drawLine(QPointF(28, arriba), x1);
  p.drawLine(QPointF(28, tierra), QPointF(272, tierra));
  // Current source.
  p.drawLine(QPointF(28, arriba), QPointF(28, tierra));
  p.save();
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(28, 104), 13, 13);
  p.restore();
  Flecha(p, QPointF(28, 114), QPointF(28, 94));
  Texto(p, QPointF(4, 108), "I");
  Resistencia(p, x1, x2, "R1");
  Resistencia(p, x2, x3, "R2");
  Resistencia(p, x1, QPointF(80, tierra), "R3");
  Resistencia(p, x2, QPointF(160, tierra), "R4");
  Resistencia(p, x3, QPointF(232, tierra), "R5");
  // Voltmeter across the last resistor.
  p.drawLine(x3, QPointF(272, arriba));
  p.drawLine(QPointF(272, arriba), QPointF(272, tierra));
  p.save();
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(272, 104), 12, 12);
  p.restore();
  Texto(p, QPointF(268, 108), "V");
  const std::pair<QPointF, const char*> nudos[] = {{x1, "x1"}, {x2, "x2"}, {x3, "x3"}};
  for (const auto& [nudo, nombre] : nudos) {
    p.save();
    p.setBrush(Qt::black);
    p.drawEllipse(nudo, 3, 3);
    p.restore();
    Texto(p, nudo + QPointF(-8, -10), nombre, AZUL);
  }
  Flujo(p, QPointF(96, 56), QPointF(126, 56), "I1", QPointF(104, 70));
  Flujo(p, QPointF(180, 56), QPointF(210, 56), "I2", QPointF(188, 70));
  Flujo(p, QPointF(66, 128), QPointF(66, 152), "I3", QPointF(48, 146));
  Flujo(p, QPointF(146, 128), QPointF(146, 152), "I4", QPointF(128, 146));
}

void MasasMuelles(QPainter& p) {
  const double suelo = 150, eje = 126;
  Rayado(p, QPointF(24, 70), QPointF(24, suelo), QPointF(-8, 6));
  Rayado(p, QPointF(325, 70), QPointF(325, suelo), QPointF(8, 6));
  Rayado(p, QPointF(24, suelo), QPointF(325, suelo), QPointF(-6, 7));
  const QRectF m1(110, 102, 50, 48), m2(210, 102, 50, 48);
  p.setBrush(QColor(0xC8, 0xDC, 0xF0));
  p.drawRect(m1);
  p.drawRect(m2);
  p.setBrush(Qt::NoBrush);
  Texto(p, m1.center() + QPointF(-8, 4), "m1");
  Texto(p, m2.center() + QPointF(-8, 4), "m2");
  Muelle(p, QPointF(24, eje), QPointF(110, eje), "k1");
  Muelle(p, QPointF(160, eje), QPointF(210, eje), "k2");
  Muelle(p, QPointF(260, eje), QPointF(325, eje), "k3");
  const std::pair<QRectF, const char*> masas[] = {{m1, "x1"}, {m2, "x2"}};
  for (const auto& [masa, nombre] : masas) {
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(QPointF(masa.center().x(), 60), QPointF(masa.center().x(), masa.top()));
    p.setPen(Qt::black);
    Flujo(p, QPointF(masa.center().x(), 72), QPointF(masa.center().x() + 36, 72), nombre,
          QPointF(masa.center().x() + 10, 66));
  }
}

void AproximacionFunciones(QPainter& p) {
  const QPointF origen(36, 180);
  Flecha(p, origen, QPointF(340, 180));
  Flecha(p, origen, QPointF(36, 10));
  Texto(p, QPointF(330, 194), "X");
  Texto(p, QPointF(22, 20), "y");
  // Data around y = 85.5 X - 76.15 for X from 1 to 3, fixed scatter.
  auto pantalla = [&](double x, double y) { return QPointF(origen.x() + (x - 0.8) * 130, origen.y() - y * 0.85); };
  const double dispersion[] = {9, -14, 6, 17, -8, -18, 12, 3, -11, 15, -5};
  p.setBrush(AZUL);
  for (int i = 0; i < 11; ++i) {
    const double x = 1.0 + 0.2 * i;
    p.drawEllipse(pantalla(x, 85.5 * x - 76.15 + dispersion[i]), 3, 3);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ROJO, 2));
  p.drawLine(pantalla(0.95, 85.5 * 0.95 - 76.15), pantalla(3.05, 85.5 * 3.05 - 76.15));
  p.setPen(Qt::black);
  Texto(p, QPointF(60, 40), "y = 85.5 X - 76.15", ROJO);
}

void CuadrilateroArticulado(QPainter& p) {
  const QPointF p0(40, 104), p1(72, 40), p2(160, 28), p3(190, 104);
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawLine(p0, p3);
  p.setPen(QPen(AZUL, 3));
  p.drawLine(p0, p1);
  p.drawLine(p1, p2);
  p.drawLine(p2, p3);
  p.setPen(Qt::black);
  for (const QPointF& fijo : {p0, p3}) {
    p.drawPolygon(QPolygonF({fijo, fijo + QPointF(-9, 14), fijo + QPointF(9, 14)}));
    Rayado(p, fijo + QPointF(-13, 14), fijo + QPointF(13, 14), QPointF(-4, 5));
  }
  Nudo(p, p0, "P0", QPointF(-30, 0));
  Nudo(p, p1, "P1", QPointF(-24, -2));
  Nudo(p, p2, "P2", QPointF(4, -6));
  Nudo(p, p3, "P3", QPointF(10, 0));
  Texto(p, QPointF(42, 72), "L1");
  Texto(p, QPointF(110, 26), "L2");
  Texto(p, QPointF(180, 66), "L3");
  const double angulo = std::atan2(p0.y() - p1.y(), p1.x() - p0.x()) * 180 / std::numbers::pi;
  p.drawArc(QRectF(p0 - QPointF(22, 22), QSizeF(44, 44)), 0, static_cast<int>(angulo * 16));
  Texto(p, p0 + QPointF(24, -10), QString::fromUtf8("φ"), ROJO);
}

}  // namespace

QPixmap DibujoEjemplo(int indice) {
  using Dibujo = void (*)(QPainter&);
  constexpr Dibujo DIBUJOS[NUM_EJEMPLOS] = {
      CelosiaPlana,      TransmisionCalor, PresionesHidrostaticas, EstructuraHiperestatica,
      CircuitoElectrico, MasasMuelles,     AproximacionFunciones,  CuadrilateroArticulado};
  if (indice < 0 || indice >= NUM_EJEMPLOS) return {};
  QImage imagen(TAMANOS[indice], QImage::Format_RGB888);
  imagen.fill(Qt::white);
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(QFont("DejaVu Sans", 8));
  DIBUJOS[indice](p);
  p.end();
  return QPixmap::fromImage(imagen);
}

QIcon IconoPrograma() {
  QPixmap icono(32, 32);
  icono.fill(Qt::transparent);
  QPainter p(&icono);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(AZUL);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
  p.setPen(QPen(Qt::white, 2.5));
  QPainterPath onda(QPointF(5, 16));
  for (int x = 5; x <= 27; ++x) onda.lineTo(x, 16 - 9 * std::sin((x - 5) * std::numbers::pi / 11));
  p.drawPath(onda);
  p.end();
  return QIcon(icono);
}

}  // namespace launchers
