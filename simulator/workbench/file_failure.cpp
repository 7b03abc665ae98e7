/*
 * Builds one sentence from the quoted path, the failure and FileErrorReason's text.
 */
#include "simulator/workbench/file_failure.h"

#include "platform/win32/files.h"

std::string FileFailureText(const std::string& path, const char* failure, int error) {
  return "\"" + path + "\" " + failure + ": " + FileErrorReason(error) + ".";
}
