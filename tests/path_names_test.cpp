// The names within a path, the same on every system: a recording or a list
// given on Windows names its files with '\' and drives.
#include <gtest/gtest.h>

#include "media/path_names.h"

namespace {

struct PathCase {
  const char* path;
  const char* baseName;
  bool absolute;
};

class PathNames : public testing::TestWithParam<PathCase> {};

TEST_P(PathNames, BaseNameAndRoot) {
  EXPECT_EQ(media::BaseName(GetParam().path), GetParam().baseName);
  EXPECT_EQ(media::IsAbsolutePath(GetParam().path), GetParam().absolute);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathNames,
    testing::Values(PathCase{"lists/kanken.tsv", "kanken.tsv", false}, PathCase{"/home/me/kanken.tsv", "kanken.tsv", true},
                    PathCase{"kanken.tsv", "kanken.tsv", false},
                    PathCase{"C:\\Users\\山田\\リスト.csv", "リスト.csv", true},
                    PathCase{"C:/Users/山田/リスト.csv", "リスト.csv", true},
                    PathCase{"d:\\list.tsv", "list.tsv", true},
                    // A drive with no root is relative to that drive's current folder.
                    PathCase{"C:list.tsv", "C:list.tsv", false},
                    PathCase{"\\\\server\\share\\list.tsv", "list.tsv", true},
                    PathCase{"data\\lists\\a.tsv", "a.tsv", false}, PathCase{"folder/", "", false},
                    PathCase{"", "", false}));

}  // namespace
