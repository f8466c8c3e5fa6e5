// The layers of src/: a file includes from its own folder and the folders
// below it, in the order the Layers section of docs/ARCHITECTURE.md lists
// from the bottom up. The order is read from the document itself, so the
// document and the code cannot drift apart unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The folders of the numbered list in the "## Layers" section, the bottom
// layer first: lines such as "1. `media/` ...".
std::vector<std::string> LayerOrder(const std::string& architecture) {
  static const std::regex kItem(R"(^\d+\.\s+`([A-Za-z0-9_]+)/`)");
  std::vector<std::string> order;
  bool inLayers = false;
  for (const std::string& line : Lines(architecture)) {
    if (line.starts_with("## ")) inLayers = line == "## Layers";
    std::smatch m;
    if (inLayers && std::regex_search(line, m, kItem)) order.push_back(m[1]);
  }
  return order;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Every file under `src`, as a path relative to it with '/', in order.
std::vector<std::string> SourceFiles(const fs::path& src) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src))
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(src).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// What `file` (relative to src/) may include: its folder and the folders
// below it. A file in src/ itself, the program's entry, stands above all.
std::string MayInclude(const std::vector<std::string>& order, size_t rank) {
  std::string out;
  for (size_t i = std::min(rank + 1, order.size()); i-- > 0;) out += (out.empty() ? "" : ", ") + order[i] + "/";
  return out;
}

// Every include of a file under `src` that names a folder above the file's
// own, or no layer at all, as "src/FILE:LINE: ..." lines; and every file in
// a folder the order does not name.
std::vector<std::string> LayerBreaches(const fs::path& src, const std::vector<std::string>& order) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"(([^"/]+)/[^"]*)")re");
  const auto rankOf = [&](const std::string& folder) -> std::optional<size_t> {
    const auto at = std::find(order.begin(), order.end(), folder);
    if (at == order.end()) return std::nullopt;
    return static_cast<size_t>(at - order.begin());
  };
  std::vector<std::string> breaches;
  for (const std::string& file : SourceFiles(src)) {
    const size_t slash = file.find('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash);
    const std::optional<size_t> own = folder.empty() ? std::optional<size_t>(order.size()) : rankOf(folder);
    if (!own) {
      breaches.push_back("src/" + file + ": its folder " + folder + "/ is not a layer of docs/ARCHITECTURE.md");
      continue;
    }
    const std::vector<std::string> lines = Lines(ReadBytes((src / file).string()));
    for (size_t i = 0; i < lines.size(); ++i) {
      std::smatch m;
      if (!std::regex_search(lines[i], m, kInclude)) continue;
      const std::string include = m[1], target = m[2];
      const std::string where = "src/" + file + ":" + std::to_string(i + 1) + ": #include \"" + include + "\"";
      const std::optional<size_t> to = rankOf(target);
      if (!to) {
        breaches.push_back(where + ": " + target + "/ is not a layer of docs/ARCHITECTURE.md");
      } else if (*to > *own) {
        breaches.push_back(where + ": " + target + "/ is above " + folder + "/, which may include only " +
                           MayInclude(order, *own));
      }
    }
  }
  return breaches;
}

void Put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Layers, EveryIncludeOfSrcStaysInItsLayerOrBelow) {
  const std::vector<std::string> order = LayerOrder(ReadBytes(testing_support::SourceDir() + "/docs/ARCHITECTURE.md"));
  ASSERT_GE(order.size(), 2u) << "docs/ARCHITECTURE.md lists no layers under \"## Layers\"";
  const std::vector<std::string> breaches =
      LayerBreaches(fs::path(testing_support::SourceDir()) / "src", order);
  EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

TEST(Layers, EveryFolderOfSrcIsALayerOnce) {
  const std::vector<std::string> order = LayerOrder(ReadBytes(testing_support::SourceDir() + "/docs/ARCHITECTURE.md"));
  std::set<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(testing_support::SourceDir()) / "src"))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), folders);
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size()) << "a layer is listed twice";
}

// Only the numbered list of the Layers section names layers, in its order.
TEST(Layers, TheOrderIsTheNumberedListOfTheLayersSection) {
  const std::string doc =
      "# How it is built\n"
      "1. `early/` is not in the Layers section\n"
      "## Layers\r\n"
      "Some words about `words/`.\n"
      "1. `bottom/` with words after it\n"
      "- `bullet/` is no layer\n"
      "2. `middle/`\n"
      "10. `top/`\n"
      "## Libraries\n"
      "3. `later/` is not in it either\n";
  EXPECT_EQ(LayerOrder(doc), (std::vector<std::string>{"bottom", "middle", "top"}));
  EXPECT_TRUE(LayerOrder("# Nothing\n1. `a/`\n").empty());
}

// A small tree whose files break the layers every way, and one that keeps
// them: each breach names the file, the line and the include.
TEST(Layers, EachBreachNamesFileLineAndInclude) {
  TempDir dir;
  const fs::path src = fs::path(dir.path) / "src";
  const std::vector<std::string> order = {"base", "rules", "screen"};
  Put(src / "base/io.h", "#pragma once\n#include <vector>\n#include \"base/other.h\"\n");
  Put(src / "rules/state.h",
      "#pragma once\n"
      "#include \"base/io.h\"\n"
      "#include \"rules/more.h\"\n"
      "  #  include \"screen/draw.h\"  // from above\n"
      "// #include \"screen/commented.h\"\n"
      "#include \"generated.h\"\n"
      "#include \"tools/helper.h\"\n");
  Put(src / "screen/draw.cpp", "#include \"screen/draw.h\"\n#include \"rules/state.h\"\n#include \"base/io.h\"\n");
  Put(src / "base/deep/posix.cpp", "#include \"rules/state.h\"\n");
  Put(src / "extra/loose.cpp", "#include \"base/io.h\"\n");
  Put(src / "main.cpp", "#include \"screen/draw.h\"\n#include \"base/io.h\"\n");
  const std::vector<std::string> expected = {
      "src/base/deep/posix.cpp:1: #include \"rules/state.h\": rules/ is above base/, which may include only base/",
      "src/extra/loose.cpp: its folder extra/ is not a layer of docs/ARCHITECTURE.md",
      "src/rules/state.h:4: #include \"screen/draw.h\": screen/ is above rules/, which may include only rules/, base/",
      "src/rules/state.h:7: #include \"tools/helper.h\": tools/ is not a layer of docs/ARCHITECTURE.md",
  };
  EXPECT_EQ(LayerBreaches(src, order), expected);
}

}  // namespace
