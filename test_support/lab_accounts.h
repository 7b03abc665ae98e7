#pragma once
// A lab's users and groups, as an administrator's useradd and groupadd
// would list them, for the programs a test runs as those users: copies of
// /etc/passwd and /etc/group with them added are bound over the system's
// files in a mount namespace of the started program's own, so that the
// system itself is left as it was. Only root may do that, where the system
// lets it make a mount namespace: Unavailable() says why not otherwise.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/filewrite/trusted_file.h"
#include "test_support/child_process.h"

namespace lab_accounts {

struct User {
  std::string name;
  uid_t uid;
  gid_t gid;  // primary group
};

struct Group {
  std::string name;
  gid_t gid;
  std::vector<std::string> members;
};

struct Output {
  int status = -1;   // exit code, or 128 + the signal that ended it
  std::string text;  // what it wrote to its standard output
};

// Why the lab's accounts cannot be made here; nullopt when they can.
inline std::optional<std::string> Unavailable() {
  if (::geteuid() != 0) return "running as the lab's users needs root";
  static const bool namespaces = child_process::Run(child_process::Command{{"unshare", "--mount", "true"}}) == 0;
  if (!namespaces) return "running as the lab's users needs a mount namespace, which this system refuses";
  return std::nullopt;
}

class Accounts {
 public:
  Accounts(const std::vector<User>& users, const std::vector<Group>& groups) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lab-accounts-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    std::string passwd = Contents("/etc/passwd"), group = Contents("/etc/group");
    for (const User& u : users) {
      passwd += u.name + ":x:" + std::to_string(u.uid) + ":" + std::to_string(u.gid) + "::/nonexistent:/bin/sh\n";
    }
    for (const Group& g : groups) {
      std::string members;
      for (const std::string& m : g.members) members += (members.empty() ? "" : ",") + m;
      group += g.name + ":x:" + std::to_string(g.gid) + ":" + members + "\n";
    }
    std::ofstream(folder_ / "passwd") << passwd;
    std::ofstream(folder_ / "group") << group;
    std::filesystem::permissions(folder_ / "passwd", std::filesystem::perms(0644));
    std::filesystem::permissions(folder_ / "group", std::filesystem::perms(0644));
  }
  ~Accounts() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  Accounts(const Accounts&) = delete;
  Accounts& operator=(const Accounts&) = delete;

  // Runs a program as user, with their primary group and the groups that
  // list them, and with the given variables set; its standard output is
  // read whole.
  Output RunAs(const User& user, const std::map<std::string, std::optional<std::string>>& environment,
               const std::vector<std::string>& argv) const {
    Output output;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return output;
    // Above the child's report and parent descriptors, which would take its place.
    for (int& fd : out) {
      const int above = ::fcntl(fd, F_DUPFD_CLOEXEC, child_process::PARENT_FD + 1);
      ::close(fd);
      fd = above;
    }
    // The files are bound while still root; setpriv then takes the user's
    // groups from the lab's list.
    const std::string script =
        "mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/group && user=$3 group=$4 && shift 4 && "
        "exec setpriv --reuid=\"$user\" --regid=\"$group\" --init-groups -- \"$@\"";
    child_process::Options options;
    options.through = {"unshare", "--mount", "--propagation", "private", "--", "sh", "-c", script, "sh",
                       (folder_ / "passwd").string(), (folder_ / "group").string(), std::to_string(user.uid),
                       std::to_string(user.gid)};
    options.environment = environment;
    options.stdoutFd = out[1];
    child_process::ChildProcess child(child_process::Command{argv}, options);
    ::close(out[1]);
    char block[4096];
    for (ssize_t n; (n = ::read(out[0], block, sizeof block)) != 0;) {
      if (n > 0) output.text.append(block, static_cast<size_t>(n));
      if (n < 0 && errno != EINTR) break;
    }
    ::close(out[0]);
    output.status = child.Wait();
    return output;
  }

 private:
  static std::string Contents(const char* file) {
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
  }

  std::filesystem::path folder_;
};

// A group whose write permission is not its owner's own, which this process
// may give its files: any such group for root, one of its own groups for
// another user; nullopt when it has none.
inline std::optional<gid_t> SharedGroup() {
  // Nobody's group: the primary group of several system users.
  constexpr gid_t NOGROUP = 65534;
  if (::geteuid() == 0) return NOGROUP;
  std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)) + 1);
  groups.resize(static_cast<size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
  groups.push_back(::getegid());
  for (gid_t g : groups) {
    if (!IsOwnersOwnGroup(::geteuid(), g)) return g;
  }
  return std::nullopt;
}

}  // namespace lab_accounts
