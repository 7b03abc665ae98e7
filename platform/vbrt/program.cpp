#include "platform/vbrt/program.h"

#include <QApplication>
#include <QIcon>

#include "platform/vbrt/app.h"

namespace vbrt {

Program::Program(int argc, char** argv, const char* name, const char* version)
    : argc_(argc), application_(std::make_unique<QApplication>(argc_, argv)) {
  QApplication::setApplicationName(name);
  QApplication::setApplicationVersion(version);
  SetProgram(ExecutableFolder(), CommandLineText(argc_, argv));
}

Program::~Program() = default;

void Program::SetIcon(const StdPicture& icon) { QApplication::setWindowIcon(QIcon(icon)); }

}  // namespace vbrt
