#include "platform/filewrite/path_walk.h"

#include <cerrno>
#include <deque>
#include <filesystem>
#include <system_error>

namespace {

// As many as the system itself follows before it gives up.
constexpr int MAX_LINKS = 40;

WalkStep Step(const std::string& path, bool last) {
  WalkStep step;
  step.path = path;
  step.error = ::lstat(path.c_str(), &step.status) == 0 ? 0 : errno;
  step.last = last;
  return step;
}

// The text a link holds; 0 or an errno value.
int ReadLink(const std::string& link, std::string* text) {
  std::error_code ec;
  *text = std::filesystem::read_symlink(link, ec).string();
  return ec.value();
}

// A path that ends in "/", "." or ".." names a folder, as the system takes
// it: a "." stays at its end to say so.
std::deque<std::string> Names(const std::string& path) {
  std::deque<std::string> names;
  size_t start = 0;
  std::string name;
  while (start <= path.size()) {
    const size_t end = path.find('/', start);
    name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!name.empty() && name != ".") names.push_back(name);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (name.empty() || name == "." || name == "..") names.push_back(".");
  return names;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string Parent(const std::string& folder) {
  const size_t slash = folder.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// The path from "/"; 0 or the errno of a current folder that has no name
// (removed, or out of reach).
int Absolute(const std::string& path, std::string* absolute) {
  if (!path.empty() && path[0] == '/') {
    *absolute = path;
    return 0;
  }
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (ec) return ec.value();
  *absolute = Join(cwd.string(), path);
  return 0;
}

WalkEnd WalkLastName(const std::string& path, const std::function<bool(const WalkStep&)>& judge) {
  std::filesystem::path current(path);
  for (int links = 0;; ++links) {
    const WalkStep step = Step(current.string(), true);
    if (!judge(step)) return {step.path, 0, true};
    if (!step.IsLink()) return {step.path};
    if (links == MAX_LINKS) return {step.path, ELOOP};
    std::string text;
    if (const int error = ReadLink(step.path, &text)) return {step.path, error};
    const std::filesystem::path named(text);
    current = named.is_absolute() ? named : current.parent_path() / named;
  }
}

WalkEnd WalkEveryName(const std::string& path, const std::function<bool(const WalkStep&)>& judge) {
  std::string absolute;
  if (const int error = Absolute(path, &absolute)) return {path, error};
  std::deque<std::string> pending = Names(absolute);
  std::string resolved = "/";
  if (!judge(Step(resolved, pending.empty()))) return {resolved, 0, true};
  int links = 0;
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.pop_front();
    // Folders already passed were judged on the way down; the one a path
    // ends in is judged again as its last name.
    if (name == "..") {
      resolved = Parent(resolved);
      continue;
    }
    if (name == ".") {
      if (pending.empty() && !judge(Step(resolved, true))) return {resolved, 0, true};
      continue;
    }
    const WalkStep step = Step(Join(resolved, name), pending.empty());
    if (!judge(step)) return {step.path, 0, true};
    if (!step.IsLink()) {
      resolved = step.path;
      continue;
    }
    if (++links > MAX_LINKS) return {step.path, ELOOP};
    std::string text;
    if (const int error = ReadLink(step.path, &text)) return {step.path, error};
    const std::deque<std::string> named = Names(text);
    pending.insert(pending.begin(), named.begin(), named.end());
    if (!text.empty() && text[0] == '/') resolved = "/";
  }
  return {resolved};
}

}  // namespace

WalkEnd WalkPath(const std::string& path, LinksFollowed which, const std::function<bool(const WalkStep&)>& judge) {
  return which == LinksFollowed::LAST_NAME ? WalkLastName(path, judge) : WalkEveryName(path, judge);
}
