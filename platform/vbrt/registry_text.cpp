/*
 * Reads settings text into a store of registry keys and writes a changed store back over the lines
 * it came from. ParseRegistry cuts the text into lines, files each value under the section last
 * opened, and indexes names once the last line is read; until then a lookup by name finds nothing
 * it added. Recorded lines point to sections and values by position, so RenderRegistry needs its
 * RegistryText as parsed, with changes made in a separate store. It compares the two stores value
 * by value to choose between the old line and a new one. FormatValue and ParseValueLine are the
 * two directions of one line format and must change together.
 */
#include "platform/vbrt/registry_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <set>
#include <utility>

#include "platform/vbrt/text.h"

namespace vbrt {

namespace {

constexpr const char* DRIVES_SECTION = "Drives";

// Keeps no more of a line it cannot read than a message could show.
constexpr size_t BAD_LINE_KEPT = 512;

// A path without a backslash comes back whole, since rfind then gives npos; a loop that climbs
// with this must stop at a root itself.
std::string ParentPath(const std::string& path) { return path.substr(0, path.rfind('\\')); }

// Tells whether a value can be written as quoted text: one final zero and no control byte before
// it. A line break or inner zero inside quotes would not read back the same, so such data goes out
// as hex. Bytes from 0x80 up pass.
bool PlainText(const RegistryValue& v) {
  if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return false;
  return std::all_of(v.data.begin(), v.data.end() - 1, [](uint8_t b) { return b >= 0x20 && b != 0x7F; });
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The unnamed value is written as @. Type 4 with bytes 01 00 00 00 gives hex(4):01,00,00,00, and a
// value without data ends at the colon.
std::string FormatValue(const RegistryValue& v) {
  std::string line = v.name.empty() ? "@" : Quote(v.name);
  line += '=';
  if (PlainText(v)) {
    return line + Quote(std::string(v.data.begin(), v.data.end() - 1));
  }
  // The longest prefix, hex(ffffffff):, takes 14 characters and a final zero, so 16 bytes hold it.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(v.type));
  line += buffer;
  for (size_t i = 0; i < v.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", v.data[i]);
    line += buffer;
  }
  return line;
}

// Reads a quoted text at pos; pos ends past the closing quote.
std::optional<std::string> ParseQuoted(std::string_view line, size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  // Most texts hold no escape: taken whole.
  const auto end = std::find_if(line.begin() + pos + 1, line.end(), [](char c) { return c == '\\' || c == '"'; });
  if (end != line.end() && *end == '"') {
    const size_t close = static_cast<size_t>(end - line.begin());
    std::string out(line.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    return out;
  }
  // An escape came first, or no closing quote was found: the text is read again from its start,
  // one character at a time, dropping the escaping backslashes.
  std::string out;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\') {
      // Only a backslash and a quote may be escaped, the two that Quote escapes. A backslash
      // before anything else, or at the end of the line, makes the text unreadable.
      if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"')) return std::nullopt;
      c = line[pos];
    }
    out += c;
  }
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads a line already trimmed. No space is allowed around the equals sign, and anything left over
// after the data refuses the whole line rather than being dropped.
std::optional<RegistryValue> ParseValueLine(std::string_view line) {
  RegistryValue v;
  size_t pos = 0;
  if (line.starts_with('@')) {
    pos = 1;
  } else {
    auto name = ParseQuoted(line, pos);
    if (!name) return std::nullopt;
    v.name = *name;
  }
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  std::string_view data = line.substr(pos + 1);
  if (data.starts_with('"')) {
    size_t p = 0;
    auto text = ParseQuoted(data, p);
    if (!text || p != data.size()) return std::nullopt;
    v.type = REG_SZ;
    v.data.reserve(text->size() + 1);
    v.data.assign(text->begin(), text->end());
    // The final zero is not written in the quoted form, so it is put back here; PlainText and
    // DriveFolder both look for it.
    v.data.push_back(0);
    return v;
  }
  unsigned type = 0;
  int used = 0;
  // sscanf needs a zero-ended string, which a view does not promise. Copying 24 characters is
  // enough for the longest prefix FormatValue writes and avoids copying long data.
  std::string head(data.substr(0, 24));
  // The count of conversions is already 1 once the number is read, even if the bracket or colon is
  // missing. used is set only after both have matched, so it must be tested too.
  if (std::sscanf(head.c_str(), "hex(%x):%n", &type, &used) != 1 || used == 0) return std::nullopt;
  v.type = type;
  std::string_view bytes = data.substr(static_cast<size_t>(used));
  while (!bytes.empty()) {
    const size_t comma = bytes.find(',');
    const std::string_view item = bytes.substr(0, comma);
    if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0) return std::nullopt;
    // Two digits make one byte: 4f is 4 * 16 + 15 = 79.
    v.data.push_back(static_cast<uint8_t>(HexDigit(item[0]) * 16 + HexDigit(item[1])));
    if (comma == std::string_view::npos) break;
    bytes.remove_prefix(comma + 1);
    // A comma promises another byte, so a list that ends in one is refused, while an empty list
    // right after the colon is a value without data.
    if (bytes.empty()) return std::nullopt;
  }
  return v;
}

// A drive's folder is a text: its bytes and one final zero, as a quoted value
// reads. A value without that zero, or with a zero or a line break before it,
// is no folder, and the line is as damaged as a value of another type.
std::optional<std::string> DriveFolder(const RegistryValue& v) {
  if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return std::nullopt;
  std::string folder(v.data.begin(), v.data.end() - 1);
  // The length 2 is given because the set begins with a zero; taken as a plain C string it would
  // be empty and match nothing.
  if (folder.find_first_of(std::string_view("\0\n", 2)) != std::string::npos) return std::nullopt;
  return folder;
}

// The first name must be a predefined key in any letter case. Empty names in the path are refused,
// so climbing with ParentPath passes through real names alone.
bool IsKeyPath(std::string_view path) {
  const std::string first = FoldCase(path.substr(0, path.find('\\')));
  return std::any_of(std::begin(REGISTRY_ROOT_NAMES), std::end(REGISTRY_ROOT_NAMES), [&](const char* r) { return FoldCase(r) == first; }) &&
         !path.ends_with('\\') && path.find("\\\\") == std::string_view::npos;
}

// Lines end in LF, CRLF or CR alike, as different editors write them; the
// first end found is the one new lines get.
std::vector<std::string_view> SplitLines(std::string_view text, std::string* lineEnd) {
  std::vector<std::string_view> lines;
  bool found = false;
  while (!text.empty()) {
    // find_first_of would look each byte up in the set of two.
    const auto end = std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
    const size_t cut = end == text.end() ? std::string_view::npos : static_cast<size_t>(end - text.begin());
    if (cut == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    // CRLF counts as one end; cut at the CR alone, it would leave an empty line after each line.
    const size_t width = text.substr(cut, 2) == "\r\n" ? 2 : 1;
    if (!found) *lineEnd = std::string(text.substr(cut, width));
    found = true;
    lines.push_back(text.substr(0, cut));
    text.remove_prefix(cut + width);
  }
  return lines;
}

bool NameBefore(const std::pair<std::string, size_t>& entry, const std::string& folded) { return entry.first < folded; }

// The first eight bytes of a name, in the order names sort.
uint64_t NameStart(std::string_view name) {
  uint64_t start = 0;
  // The first byte lands highest and short names are filled with zeros, so comparing numbers
  // agrees with comparing bytes: "ab" becomes 0x6162000000000000.
  for (size_t i = 0; i < 8; ++i) start = start << 8 | (i < name.size() ? static_cast<uint8_t>(name[i]) : 0u);
  return start;
}

// Indexes the values read into a key by name. A name given again is hidden
// by its first line and leaves the key: where each value read now is, or
// RegistryLine::NONE.
std::vector<size_t> IndexValues(RegistryKey& key) {
  std::vector<std::string> folded;
  folded.reserve(key.values.size());
  for (const RegistryValue& value : key.values) folded.push_back(FoldCase(value.name));
  // Sorted by the first bytes of each name as a number, the names themselves
  // compared only when those are alike; a name read again sorts after its
  // first line.
  struct Position {
    uint64_t start;
    size_t index;
  };
  std::vector<Position> order;
  order.reserve(folded.size());
  for (size_t i = 0; i < folded.size(); ++i) order.push_back({NameStart(folded[i]), i});
  std::sort(order.begin(), order.end(), [&](const Position& a, const Position& b) {
    if (a.start != b.start) return a.start < b.start;
    const int compared = folded[a.index].compare(folded[b.index]);
    return compared != 0 ? compared < 0 : a.index < b.index;
  });
  std::vector<bool> hidden(key.values.size());
  // Equal names are now neighbours with the earliest line first, so each one equal to its
  // predecessor is a repeat. Values A, b, a give moved = 0, 1, NONE.
  for (size_t i = 1; i < order.size(); ++i) {
    if (folded[order[i].index] == folded[order[i - 1].index]) hidden[order[i].index] = true;
  }
  std::vector<size_t> moved(key.values.size(), RegistryLine::NONE);
  size_t kept = 0;
  for (size_t i = 0; i < key.values.size(); ++i) {
    if (hidden[i]) continue;
    moved[i] = kept;
    // A value already in its place is skipped, as moving a vector or string onto itself may lose
    // its contents.
    if (kept != i) key.values[kept] = std::move(key.values[i]);
    ++kept;
  }
  key.values.resize(kept);
  key.byName.clear();
  key.byName.reserve(kept);
  // Walking order keeps byName sorted without a second sort, as the binary searches in Find and
  // Set require.
  for (const Position& p : order) {
    if (!hidden[p.index]) key.byName.emplace_back(std::move(folded[p.index]), moved[p.index]);
  }
  return moved;
}

}  // namespace

// The pointer leads into values, so it is good only until Set adds a value or the vector changes
// otherwise.
const RegistryValue* RegistryKey::Find(std::string_view name) const {
  const std::string folded = FoldCase(name);
  const auto found = std::lower_bound(byName.begin(), byName.end(), folded, NameBefore);
  return found == byName.end() || found->first != folded ? nullptr : &values[found->second];
}

RegistryValue* RegistryKey::Find(std::string_view name) {
  return const_cast<RegistryValue*>(std::as_const(*this).Find(name));
}

// A known name keeps its position and its first spelling; only type and data change. A new one
// goes to the end of values, so positions held in byName stay right, while its index entry goes in
// at its sorted place.
RegistryValue& RegistryKey::Set(RegistryValue value) {
  std::string folded = FoldCase(value.name);
  const auto found = std::lower_bound(byName.begin(), byName.end(), folded, NameBefore);
  if (found == byName.end() || found->first != folded) {
    byName.emplace(found, std::move(folded), values.size());
    return values.emplace_back(std::move(value));
  }
  RegistryValue& old = values[found->second];
  old.type = value.type;
  old.data = std::move(value.data);
  return old;
}

RegistryStore EmptyRegistryStore() {
  RegistryStore store;
  // The roots start unstated, so rendering gives them no section unless something states them.
  for (const char* root : REGISTRY_ROOT_NAMES) store.keys.emplace(FoldCase(root), RegistryKey{root, {}, {}, false});
  return store;
}

bool IsRootPath(std::string_view folded) { return folded.find('\\') == std::string_view::npos; }

RegistryKey& AddRegistryKey(RegistryStore& store, const std::string& path, bool stated) {
  RegistryKey& key = store.keys.try_emplace(FoldCase(path), RegistryKey{path, {}, {}, false}).first->second;
  // Stating is never undone here: adding a key again as a mere parent leaves it stated.
  key.stated = key.stated || stated;
  for (std::string p = path; !IsRootPath(p);) {
    p = ParentPath(p);
    // The climb ends at the first parent found, whose own parents were added along with it. For
    // HKEY_USERS\A\B it adds HKEY_USERS\A, then meets HKEY_USERS and stops.
    if (!store.keys.try_emplace(FoldCase(p), RegistryKey{p, {}, {}, false}).second) break;
  }
  return key;
}

bool HasSubKeys(const RegistryStore& store, const std::string& folded) {
  // The added backslash keeps siblings out: for key "a", "a2" is no child, and "a b" sorts between
  // "a" and "a\c", so looking at the next key alone would miss the child.
  auto child = store.keys.lower_bound(folded + "\\");
  return child != store.keys.end() && child->first.starts_with(folded + "\\");
}

ParsedRegistry ParseRegistry(std::string_view text) {
  ParsedRegistry parsed;
  RegistryText& file = parsed.text;
  RegistryStore& store = file.store;
  RegistryKey* section = nullptr;
  size_t sectionLine = RegistryLine::NONE;
  std::vector<size_t>* sectionValueLines = nullptr;
  bool inDrives = false;
  int number = 0;
  // The value lines of each key, in the order of its values.
  std::map<RegistryKey*, std::vector<size_t>> valueLines;
  const std::vector<std::string_view> rawLines = SplitLines(text, &file.lineEnd);
  file.lines.reserve(rawLines.size());
  for (std::string_view raw : rawLines) {
    ++number;
    RegistryLine& entry = file.lines.emplace_back();
    entry.text = raw;
    const std::string_view line = Trim(raw);
    // Returns a fresh result, so nothing read before the bad line reaches the caller as if it were
    // the whole file.
    auto fail = [&] {
      ParsedRegistry bad;
      bad.bad = RegistryBadLine{number, std::string(raw.substr(0, BAD_LINE_KEPT))};
      return bad;
    };
    if (line.empty() || line.starts_with(';')) continue;
    if (line.starts_with('[')) {
      if (!line.ends_with(']')) return fail();
      const std::string name(line.substr(1, line.size() - 2));
      inDrives = EqualNoCase(name, DRIVES_SECTION);
      // Cleared before the kind of section is known, so a value under a withdrawal line has no key
      // and is refused instead of joining the key above.
      section = nullptr;
      if (inDrives) continue;
      const bool withdrawal = name.starts_with('-');
      const std::string path = withdrawal ? name.substr(1) : name;
      if (!IsKeyPath(path)) return fail();
      entry.key = FoldCase(path);
      if (withdrawal) {
        entry.withdrawal = true;
        store.withdrawn.try_emplace(entry.key, path);
        continue;
      }
      sectionLine = file.lines.size() - 1;
      // A key with several sections gets one list of values through all of them, so a repeat in a
      // later section is hidden too. The pointers stay good because a map does not move its
      // entries.
      section = &AddRegistryKey(store, path, true);
      sectionValueLines = &valueLines[section];
      entry.header = true;
      continue;
    }
    auto value = ParseValueLine(line);
    if (!value) return fail();
    if (inDrives) {
      auto folder = DriveFolder(*value);
      if (value->name.size() != 1 || !std::isalpha(static_cast<unsigned char>(value->name[0])) || !folder) {
        return fail();
      }
      // Either letter case names the same drive, and here the last line wins, unlike values in a
      // key.
      store.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(value->name[0])))] = std::move(*folder);
      continue;
    }
    if (!section) return fail();
    entry.section = sectionLine;
    section->values.push_back(std::move(*value));
    sectionValueLines->push_back(file.lines.size() - 1);
  }
  // Repeats are settled after the last line, since a later section may still add to a key and
  // dropping repeats shifts positions.
  for (auto& [key, lines] : valueLines) {
    const std::vector<size_t> moved = IndexValues(*key);
    for (size_t i = 0; i < lines.size(); ++i) file.lines[lines[i]].value = moved[i];
  }
  return parsed;
}

std::string RenderRegistry(const RegistryText& file, const RegistryStore& store) {
  std::string out;
  auto put = [&](std::string_view line) {
    out += line;
    out += file.lineEnd;
  };
  auto section = [&](std::string_view line) {
    // Puts one blank line before a new section, unless the output is empty or already ends in one.
    if (!out.empty() && !out.ends_with(file.lineEnd + file.lineEnd)) put("");
    put(line);
  };
  if (file.lines.empty()) {
    put("; Registry of the example launchers.");
    put("; [Drives] maps drive letters to folders (\"D\"=\"/media/cdrom\"); C: is / unless set.");
  }
  // Gives the key a line belongs to, through the section line for a value. Comments, blank lines
  // and [Drives] lines give an empty key and are copied as they are.
  const auto keyOf = [&](const RegistryLine& line) -> const std::string& {
    return line.section == RegistryLine::NONE ? line.key : file.lines[line.section].key;
  };
  std::map<std::string, size_t> lastLine;
  std::set<std::string> withdrawalLines;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const RegistryLine& line = file.lines[i];
    if (line.withdrawal) withdrawalLines.insert(line.key);
    // Later lines overwrite earlier ones, leaving the key's last header or value line in any of
    // its sections; comments after it do not count.
    if (!keyOf(line).empty() && !line.withdrawal) lastLine[keyOf(line)] = i;
  }
  std::set<std::pair<std::string, std::string>> written;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const RegistryLine& line = file.lines[i];
    const std::string& folded = keyOf(line);
    if (folded.empty()) {
      put(line.text);
      continue;
    }
    if (line.withdrawal) {
      if (store.withdrawn.contains(folded)) put(line.text);
      continue;
    }
    auto found = store.keys.find(folded);
    // The key is gone from the store, so its header and value lines are left out; comments among
    // them were already copied above.
    if (found == store.keys.end()) continue;
    const RegistryKey& key = found->second;
    if (line.header || line.value == RegistryLine::NONE) {
      put(line.text);
    } else if (const RegistryValue& read = file.store.keys.at(folded).values[line.value];
               const RegistryValue* now = key.Find(read.name)) {
      // The value is found by name, since positions in the new store may differ. Equal type and
      // data keep the old line, so hex(1):41,00 is not rewritten as "A".
      const bool same = now->type == read.type && now->data == read.data;
      put(same ? line.text : FormatValue(*now));
      written.emplace(folded, FoldCase(now->name));
    }
    // New values wait for the key's last line. Sooner, one whose own line is still to come would
    // be written twice.
    if (lastLine[folded] != i) continue;
    for (const RegistryValue& v : key.values) {
      if (written.emplace(folded, FoldCase(v.name)).second) put(FormatValue(v));
    }
  }
  for (const auto& [folded, key] : store.keys) {
    // A key that exists only as a parent gets no section; reading its child's section makes it
    // again.
    if (!key.stated || lastLine.contains(folded)) continue;
    section("[" + key.path + "]");
    for (const RegistryValue& v : key.values) put(FormatValue(v));
  }
  for (const auto& [folded, path] : store.withdrawn) {
    if (!withdrawalLines.contains(folded)) section("[-" + path + "]");
  }
  return out;
}

}  // namespace vbrt
