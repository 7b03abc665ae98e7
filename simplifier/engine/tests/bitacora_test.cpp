// The two logs of the minimisation, "QMcCluskeyAlg.txt" and the multiplexer
// analysis's "tmp.tmp", against what may stand at their names: a log is
// replaced whole or not at all, only a regular file is replaced, nothing
// blocks, and a run whose log could not be written says why.
#include "simplifier/engine/quinemccluskeyalg.h"
#include "simplifier/engine/riesgosmux.h"
#include "simplifier/engine/tests/ayuda_test.h"
#include "simplifier/engine/tests/carpetatemporal.h"

#include "test_support/child_process.h"
#include "test_support/test_file_size_limit.h"
#include "platform/filewrite/file_error.h"
#include "platform/filewrite/tests/special_files.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

struct Escritor {
  const char* log;
  int (*ejecutar)(const TFunLogicaCan& f, int* error);
};

int Minimizar(const TFunLogicaCan& f, int* error) {
  TListaImp resultado;
  return QuineMcCluskey(f, resultado, "QMcCluskeyAlg.txt", true, nullptr, error);
}

int ImplementarConElPrimero(const TFunLogicaCan& f, int* error) {
  TLista<TqzString> controles, ctrl, dato, valor, etiq, expr;
  controles.Agregar(f.Variables(1));
  int coste = 0;
  return ImplementarConMux(f, controles, ctrl, dato, valor, etiq, expr, &coste, error);
}

const Escritor ESCRITORES[] = {{"QMcCluskeyAlg.txt", &Minimizar}, {"tmp.tmp", &ImplementarConElPrimero}};

const TFunLogicaCan& Pequena() {
  static const TFunLogicaCan f = FuncionDe({"X", "Y", "Z"}, {1, 2, 6, 7});
  return f;
}

// Long enough to be killed while its log is written.
const TFunLogicaCan& Grande() {
  static const TFunLogicaCan f = [] {
    std::vector<int> filas;
    for (int fila = 0; fila < 2048; ++fila)
      if ((static_cast<uint32_t>(fila) * 2654435761u >> 9) & 1) filas.push_back(fila);
    return FuncionDe({"A", "B", "C", "D", "E", "G", "H", "I", "J", "K", "L"}, filas);
  }();
  return f;
}

// Whole when the last section, the cover, holds as many lines as it says.
bool LogEntero(const std::string& texto) {
  std::vector<std::string> lineas;
  std::istringstream entrada(texto);
  for (std::string linea; std::getline(entrada, linea);) lineas.push_back(linea);
  for (size_t i = lineas.size(); i-- > 0;) {
    if (lineas[i] != "Cobertura M\xEDnima") continue;
    return texto.ends_with('\n') && i + 2 < lineas.size() &&
           lineas.size() - (i + 3) == static_cast<size_t>(std::atoi(lineas[i + 2].c_str()));
  }
  return false;
}

class Bitacora : public ::testing::TestWithParam<Escritor> {
 protected:
  void SetUp() override { Nueva(); }
  void TearDown() override { fs::current_path(anterior_); }
  void Nueva() {
    fs::current_path(anterior_);
    carpeta_.reset();
    carpeta_.emplace();
    fs::current_path(carpeta_->Ruta());
  }
  std::map<std::string, std::string> Contenido() const { return special_files::Snapshot(carpeta_->Ruta()); }

  const fs::path anterior_ = fs::current_path();
  std::optional<CarpetaTemporal> carpeta_;
};

TEST_P(Bitacora, OnlyARegularFileIsReplacedAndARefusalSaysWhy) {
  const std::string log = GetParam().log;
  struct Caso {
    const char* que;
    std::function<bool(const std::string&)> preparar;  // false: not to be made here
    int error;
    rlim_t limite = RLIM_INFINITY;
  };
  const Caso casos[] = {
      {"a FIFO", [](const std::string& l) { return special_files::MakeFifo(l), true; }, FILE_NOT_REGULAR},
      {"a link to a FIFO",
       [](const std::string& l) {
         special_files::MakeFifo("fifo");
         fs::create_symlink("fifo", l);
         return true;
       },
       FILE_NOT_REGULAR},
      {"a link to a device",
       [](const std::string& l) {
         if (!special_files::MakeFullDevice("device")) return false;
         fs::create_symlink("device", l);
         return true;
       },
       FILE_NOT_REGULAR},
      {"a read-only file",
       [](const std::string& l) {
         EscribirBytes(l, "old");
         fs::permissions(l, fs::perms(0444));
         return true;
       },
       EACCES},
      {"a full disk",
       [](const std::string& l) {
         EscribirBytes(l, "old");
         return true;
       },
       EFBIG, 40},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Nueva();
    if (!c.preparar(log)) {
      std::cout << "not made here: " << c.que << "\n";
      continue;
    }
    const auto antes = Contenido();
    int error = -3;
    {
      const FileSizeLimit limite(c.limite);
      EXPECT_EQ(GetParam().ejecutar(Pequena(), &error), 0);
    }
    EXPECT_EQ(error, c.error) << FileErrorText(error);
    EXPECT_EQ(Contenido(), antes);
  }
  Nueva();
  int error = -3;
  EXPECT_EQ(GetParam().ejecutar(Pequena(), &error), 1);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(LogEntero(LeerBytes(log)));
}

// In the current folder: runs of the writer of the log given, one after
// another, until it is killed.
CHILD_ROLE(EscribirSinFin) {
  for (const Escritor& escritor : ESCRITORES) {
    if (args.at(0) != escritor.log) continue;
    for (;;) escritor.ejecutar(Grande(), nullptr);
  }
  return 1;
}

// Whether a file whose name starts with prefijo was made in the folder that
// vigia watches; the time limit only keeps a run that makes none from
// hanging.
bool Creado(int vigia, const std::string& prefijo) {
  alignas(inotify_event) char eventos[4096];
  pollfd espera{vigia, POLLIN, 0};
  while (::poll(&espera, 1, 120 * 1000) > 0) {
    const ssize_t leidos = ::read(vigia, eventos, sizeof eventos);
    for (ssize_t i = 0; i < leidos;) {
      const auto* evento = reinterpret_cast<const inotify_event*>(eventos + i);
      if (evento->len > 0 && std::string_view(evento->name).starts_with(prefijo)) return true;
      i += static_cast<ssize_t>(sizeof(inotify_event) + evento->len);
    }
  }
  return false;
}

// Killed while it writes, a run leaves the last log whole; the next run
// removes what the killed one left. The kill comes once the writer has
// made its temporary.
TEST_P(Bitacora, AKilledRunLeavesTheLastLogWhole) {
  const std::string log = GetParam().log;
  EscribirBytes(log, "old");
  const int vigia = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(vigia, 0);
  ASSERT_GE(::inotify_add_watch(vigia, ".", IN_CREATE), 0);
  child_process::ChildProcess corriendo("EscribirSinFin", {log});
  const bool escribiendo = Creado(vigia, log + "." + std::to_string(corriendo.Pid()) + "-");
  ::close(vigia);
  corriendo.Kill();
  ASSERT_EQ(corriendo.Wait(), 128 + SIGKILL);
  EXPECT_TRUE(escribiendo) << "no temporary seen while the log was written";
  const std::string dejado = LeerBytes(log);
  EXPECT_TRUE(dejado == "old" || LogEntero(dejado)) << dejado.size() << " bytes";

  EXPECT_EQ(GetParam().ejecutar(Pequena(), nullptr), 1);
  const auto contenido = Contenido();
  ASSERT_EQ(contenido.size(), 1u);
  EXPECT_EQ(contenido.begin()->first, log);
}

INSTANTIATE_TEST_SUITE_P(Logs, Bitacora, ::testing::ValuesIn(ESCRITORES),
                         [](const auto& info) { return info.index == 0 ? "Minimizacion" : "Multiplexor"; });

}  // namespace
