// package_test.cpp - the packages a host installs from: cpack makes the .deb and the .tar.gz of
// this build, the .deb is unpacked into a temporary root (what dpkg would install, without root
// rights), and examples/minimal is built against that root the ways a host would build it, then
// run on the test display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::string WithoutPrefix(const std::string& path, const std::string& prefix) {
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

// The packages of this build, made and unpacked once for all tests (cpack is the slow part).
class Packages : public testing::Environment {
public:
    void SetUp() override {
        if (e2e::Shell("command -v dpkg-deb >/dev/null && command -v dpkg >/dev/null").exitCode) {
            skip = "needs dpkg-deb and dpkg";
            return;
        }
        dir = e2e::TempDir();
        if (dir.empty()) {
            error = "no temporary directory";
            return;
        }
        const auto pack = e2e::Shell("cd " + Quote(e2e::BuildPath("")) + " && " + VELVIX_CPACK +
                                     " -B " + Quote(dir + "/packages") + " 2>&1");
        if (pack.exitCode != 0) {
            error = "cpack failed:\n" + pack.output;
            return;
        }
        const auto debs = Lines(e2e::Shell("ls " + Quote(dir) + "/packages/*.deb").output);
        const auto tarballs = Lines(e2e::Shell("ls " + Quote(dir) + "/packages/*.tar.gz").output);
        if (debs.size() != 1 || tarballs.size() != 1) {
            error = "expected one .deb and one .tar.gz:\n" + pack.output;
            return;
        }
        deb = debs[0];
        tarball = tarballs[0];
        root = dir + "/root";
        const auto unpack = e2e::Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(root) + " 2>&1");
        if (unpack.exitCode != 0)
            error = "dpkg-deb -x failed:\n" + unpack.output;
    }
    void TearDown() override {
        if (!dir.empty())
            e2e::Shell("rm -rf " + Quote(dir));
    }

    static inline std::string dir, deb, tarball, root, error, skip;
};
[[maybe_unused]] testing::Environment* const packages =
    testing::AddGlobalTestEnvironment(new Packages);

class Package : public testing::Test {
protected:
    void SetUp() override {
        if (!Packages::skip.empty())
            GTEST_SKIP() << Packages::skip;
        ASSERT_EQ(Packages::error, "");
    }

    // Runs `command` with pkg-config looking in the unpacked package first.
    static e2e::Result WithPackage(const std::string& command) {
        return e2e::Shell("export PKG_CONFIG_PATH=" + Quote(Packages::root + "/usr/lib/pkgconfig") +
                          "; " + command);
    }
    const std::string& deb_ = Packages::deb;
    const std::string& tarball_ = Packages::tarball;
    const std::string& root_ = Packages::root;
};

TEST_F(Package, DebAndTarballHoldTheSameFilesAndNoFileTwice) {
    std::set<std::string> inDeb, inTarball;
    for (const auto& line : Lines(e2e::Shell("dpkg-deb -c " + Quote(deb_)).output)) {
        std::istringstream fields(line);
        std::string mode, owner, size, date, time, path;
        fields >> mode >> owner >> size >> date >> time >> path;
        if (mode[0] != 'd')
            inDeb.insert(WithoutPrefix(path, "./usr/"));
    }
    for (const auto& path : Lines(e2e::Shell("tar tzf " + Quote(tarball_)).output))
        if (path.back() != '/')
            inTarball.insert(path.substr(path.find('/') + 1));
    EXPECT_TRUE(inDeb.count("include/velvix/velvix.h")) << "the umbrella header is missing";
    EXPECT_TRUE(inDeb.count("lib/pkgconfig/velvix.pc"));
    EXPECT_TRUE(inDeb.count("lib/cmake/Velvix/VelvixConfig.cmake"));
    EXPECT_EQ(inDeb, inTarball);

    // The same content under two names is a file installed twice.
    std::map<std::string, std::string> byDigest;
    for (const auto& line : Lines(e2e::Shell("dpkg-deb -I " + Quote(deb_) + " md5sums").output)) {
        std::istringstream fields(line);
        std::string digest, path;
        fields >> digest >> path;
        const auto [it, fresh] = byDigest.emplace(digest, path);
        EXPECT_TRUE(fresh) << it->second << " and " << path << " are the same file";
    }
}

// Every library velvix.pc requires comes from a package the .deb depends on, so installing the
// .deb brings everything a host links.
TEST_F(Package, DependsOnThePackageOfEveryRequiredLibrary) {
    std::set<std::string> depends;
    std::string field = e2e::Shell("dpkg-deb -f " + Quote(deb_) + " Depends").output;
    for (char& c : field)
        if (c == ',' || c == '|')
            c = ' ';
    std::istringstream words(field);
    for (std::string word; words >> word;)
        if (word[0] != '(' && word.back() != ')') // version constraints
            depends.insert(word);

    // One dpkg query for the .pc files of all required modules: it reads the whole database.
    const auto modules =
        Lines(WithPackage("pkg-config --print-requires velvix | cut -d' ' -f1").output);
    ASSERT_FALSE(modules.empty());
    std::string files;
    for (const auto& module : modules)
        files += " \"$(pkg-config --variable=pcfiledir " + module + ")/" + module + ".pc\"";
    const auto owners = WithPackage("dpkg -S" + files + " 2>&1");
    ASSERT_EQ(owners.exitCode, 0) << owners.output;
    const auto lines = Lines(owners.output); // "package[:arch]: file"
    EXPECT_EQ(lines.size(), modules.size()) << owners.output;
    for (const auto& line : lines) {
        const std::string package = line.substr(0, line.find_first_of(":,"));
        EXPECT_TRUE(depends.count(package)) << line.substr(line.rfind(' ') + 1) << " comes from "
                                            << package << ", which the package does not depend on";
    }
}

// Some distributions configure with an absolute library directory: velvix.pc names it as given
// (not glued under the prefix), and the headers stay under the prefix. Only a configure is needed.
TEST(PkgConfigFile, NamesAnAbsoluteLibraryDirectoryAsGiven) {
    const std::string work = e2e::TempDir();
    ASSERT_FALSE(work.empty());
    const auto configure = e2e::Shell(
        std::string(VELVIX_CMAKE) + " -S " + Quote(e2e::SourcePath("")) + " -B " + Quote(work) +
        " -DCMAKE_INSTALL_PREFIX=/opt/velvix -DCMAKE_INSTALL_LIBDIR=/opt/velvix-libs"
        " -DVELVIX_BUILD_TESTS=OFF -DVELVIX_BUILD_TOOLS=OFF 2>&1");
    ASSERT_EQ(configure.exitCode, 0) << configure.output;
    const std::string pc = Quote(work + "/velvix.pc");
    EXPECT_EQ(e2e::Shell("pkg-config --variable=libdir " + pc).output, "/opt/velvix-libs\n");
    EXPECT_EQ(e2e::Shell("pkg-config --variable=includedir " + pc).output,
              "/opt/velvix/include/velvix\n");
    e2e::Shell("rm -rf " + Quote(work));
}

struct BuildWay {
    const char* name;
    // The shell command that builds examples/minimal from `source` against the unpacked root,
    // working in `work`, and the program it makes.
    std::string (*command)(const std::string& source, const std::string& root,
                           const std::string& work);
    const char* program;
};

void PrintTo(const BuildWay& way, std::ostream* out) {
    *out << way.name;
}

class PackageBuild : public Package, public testing::WithParamInterface<BuildWay> {};

TEST_P(PackageBuild, BuildsAndRunsTheMinimalHostProgram) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    const std::string work = e2e::TempDir();
    ASSERT_FALSE(work.empty());
    const auto build =
        WithPackage(GetParam().command(e2e::SourcePath("examples/minimal"), root_, work) + " 2>&1");
    ASSERT_EQ(build.exitCode, 0) << build.output;

    e2e::Child run(work + "/" + GetParam().program, work);
    EXPECT_EQ(run.Wait(60), 0) << run.Output();
    EXPECT_EQ(run.Output(), "");
    e2e::Shell("rm -rf " + Quote(work));
}

std::string PkgConfigCommand(const std::string& source, const std::string& work,
                             const std::string& options) {
    return "flags=$(pkg-config " + options + " velvix) && " + VELVIX_CXX + " -std=c++17 " +
           Quote(source + "/main.cpp") + " -o " + Quote(work + "/app") + " $flags";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PackageBuild,
    testing::Values(
        BuildWay{"PkgConfig",
                 [](const std::string& source, const std::string&, const std::string& work) {
                     return PkgConfigCommand(source, work, "--cflags --libs");
                 },
                 "app"},
        BuildWay{"PkgConfigStatic",
                 [](const std::string& source, const std::string&, const std::string& work) {
                     return PkgConfigCommand(source, work, "--cflags --static --libs");
                 },
                 "app"},
        BuildWay{"FindPackage",
                 [](const std::string& source, const std::string& root, const std::string& work) {
                     const std::string cmake = VELVIX_CMAKE;
                     return cmake + " -S " + Quote(source) + " -B " + Quote(work + "/build") +
                            " -DCMAKE_PREFIX_PATH=" + Quote(root + "/usr") +
                            " -DCMAKE_CXX_COMPILER=" + VELVIX_CXX + " && " + cmake + " --build " +
                            Quote(work + "/build");
                 },
                 "build/app"}),
    [](const testing::TestParamInfo<BuildWay>& info) { return std::string(info.param.name); });

} // namespace
