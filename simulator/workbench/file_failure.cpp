#include "simulator/workbench/file_failure.h"

#include "platform/filewrite/file_error.h"

std::string FileFailureText(const std::string& path, const char* failure, int error) {
  return "\"" + path + "\" " + failure + ": " + FileErrorText(error) + ".";
}
