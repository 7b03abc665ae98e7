#include "platform/vbrt/program.h"

#include <QIcon>

#include "platform/application/guarded_application.h"
#include "platform/vbrt/app.h"
#include "platform/vbrt/forms.h"

namespace vbrt {

// What escapes Qt's own handling of an event is reported as what an event
// procedure raises is.
Program::Program(int argc, char** argv, const char* name, const char* version)
    : argc_(argc), application_(std::make_unique<GuardedApplication>(argc_, argv, ReportUntrapped)) {
  QApplication::setApplicationName(name);
  QApplication::setApplicationVersion(version);
  SetProgram(ExecutableFolder(), CommandLineText(argc_, argv));
}

Program::~Program() = default;

void Program::SetIcon(const StdPicture& icon) { QApplication::setWindowIcon(QIcon(icon)); }

}  // namespace vbrt
