/*
 * Exercises TIniFile against a file in a fresh temporary folder for each test: missing files,
 * case-insensitive names, line-preserving writes, refusal of what cannot be stored, permissions,
 * foreign encodings and concurrent writers. The file starts absent unless a test first writes raw
 * bytes with WriteFile, and most results are judged by the exact bytes read back with ReadFile.
 * Several tests hand the file to Python through RunPython, either to create Windows-style
 * encodings or to confirm that configparser or a decoder reads what TIniFile wrote.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "data_test_util.h"
#include "base/UIniFile.h"

namespace kometora {
namespace {

using test::ReadFile;
using test::RunPython;
using test::TTempFolder;
using test::WriteFile;

// Members initialise in declaration order: the folder, then the path inside it, then a TIniFile
// bound to that path; reordering them would read the path of a folder not yet built.
class IniFileTest : public ::testing::Test {
 protected:
  TTempFolder FFolder;
  std::string FFile = FFolder.Path() + "users.ini";
  // Built before each test body, yet tests that write raw bytes afterwards expect FIni to see
  // them.
  TIniFile FIni{FFile};
};

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndFirstWriteCreatesUtf8) {
  EXPECT_EQ(FIni.ReadString("Anna", "Tempo", "100"), "100");
  EXPECT_TRUE(FIni.ReadSections().empty());
  FIni.WriteString("Jürgen", "Minuten", "15");
  FIni.WriteString("Programm", "LastUser", "Jürgen");
  // The expected bytes carry no byte-order mark, use LF endings and keep sections in the order of
  // their first write.
  EXPECT_EQ(ReadFile(FFile), "[Jürgen]\nMinuten=15\n[Programm]\nLastUser=Jürgen\n");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseAlsoForUmlauts) {
  FIni.WriteString("Ärger", "Tempo", "85");
  FIni.WriteString("äRGER", "TEMPO", "90");  // the same section and key
  EXPECT_EQ(FIni.ReadString("ÄRGER", "tempo", ""), "90");
  // The section keeps the spelling of its first write; the second write changed only the value.
  EXPECT_EQ(FIni.ReadSections(), std::vector<std::string>{"Ärger"});
  EXPECT_EQ(FIni.ReadSection("ärger"), std::vector<std::string>{"Tempo"});
}

TEST_F(IniFileTest, WritesKeepOtherLinesAndAddKeysToTheirSection) {
  WriteFile(FFile, "; a comment\r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny=2\r\n");
  FIni.WriteString("A", "z", "3");
  FIni.WriteString("B", "Y", "4");
  // The new key z goes after the last key of [A], ahead of the blank line, with CRLF like its
  // neighbours; writing Y overwrites y=2 in place and keeps the lowercase spelling.
  EXPECT_EQ(ReadFile(FFile), "; a comment\r\n[A]\r\nx = 1\r\nz=3\r\n\r\n[B]\r\ny=4\r\n");
  EXPECT_EQ(FIni.ReadString("a", "X", ""), "1");  // blanks around key and value
}

TEST_F(IniFileTest, SectionNamesWithBracketsAndEqualsRoundTrip) {
  // Each name holds a bracket, an equals sign or outer blanks, which a line-based reader could
  // misparse, yet each reads back unchanged and in write order.
  for (const std::string name : {"a]b", "x=y", "[z]", " spaced "}) {
    FIni.WriteString(name, "k", "v");
    EXPECT_EQ(FIni.ReadString(name, "k", "-"), "v") << name;
  }
  EXPECT_EQ(FIni.ReadSections(), (std::vector<std::string>{"a]b", "x=y", "[z]", " spaced "}));
}

TEST_F(IniFileTest, WhatCannotBeStoredIsRefusedAndTheFileStaysAsItWas) {
  FIni.WriteString("A", "k", "v");
  const std::string before = ReadFile(FFile);
  // A line break in a name or value, an equals sign in a key and an empty key would each make a
  // line that reads back differently, so each throws before the file changes.
  EXPECT_THROW(FIni.WriteString("A\nB", "k", "v"), EIniWriteError);
  EXPECT_THROW(FIni.WriteString("A", "k", "line1\r\nline2"), EIniWriteError);
  EXPECT_THROW(FIni.WriteString("A", "a=b", "v"), EIniWriteError);
  EXPECT_THROW(FIni.WriteString("A", "", "v"), EIniWriteError);
  EXPECT_THROW(FIni.EraseSection("A\rB"), EIniWriteError);
  EXPECT_EQ(ReadFile(FFile), before);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
  // [a] and [A] are one section by case, while [A_Solved] only shares a prefix and must survive.
  WriteFile(FFile, "[A]\nk=1\n[A_Solved]\nk=2\n[b]\nk=3\nm=4\n[a]\nk=5\n");
  FIni.EraseSection("a");  // both occurrences
  // Matches section b and key k despite case and leaves m=4 in place.
  FIni.DeleteKey("B", "K");
  EXPECT_EQ(ReadFile(FFile), "[A_Solved]\nk=2\n[b]\nm=4\n");
}

TEST_F(IniFileTest, ARefusedWriteRaisesAndLeavesNoTemporaryFile) {
  FIni.WriteString("A", "k", "1");
  ::chmod(FFolder.Path().c_str(), 0555);
  // The lambda reports whether EIniWriteError was thrown.
  const bool refused = test::AsOrdinaryUser([&] {
    try {
      TIniFile(FFile).WriteString("A", "k", "2");
    } catch (const EIniWriteError&) {
      return true;
    }
    return false;
  });
  ::chmod(FFolder.Path().c_str(), 0700);
  EXPECT_TRUE(refused);
  EXPECT_EQ(FIni.ReadString("A", "k", ""), "1");
  // Exactly one entry, users.ini, remains: no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder.Path()), {}), 1);
}

TEST_F(IniFileTest, KeepsThePermissionBitsOfTheFileItReplaces) {
  FIni.WriteString("A", "k", "1");
  ::chmod(FFile.c_str(), 0664);
  FIni.WriteString("A", "k", "2");
  struct stat info {};
  ASSERT_EQ(::stat(FFile.c_str(), &info), 0);
  // The mask keeps permission, setuid, setgid and sticky bits and drops the file-type bits.
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

// Files as Windows programs leave them, made by Python.
TEST_F(IniFileTest, ReadsAndKeepsUtf16AndWindows1252Files) {
  struct TCase {
    const char* Encoding;
    const char* Mark;
  };
  // Each case pairs a Python codec with the prefix it writes: FF FE for UTF-16 LE, nothing for
  // Windows-1252.
  for (const TCase& c : {TCase{"utf-16-le", "b'\\xff\\xfe'"}, TCase{"cp1252", "b''"}}) {
    std::string output;
    const std::string script =
        "import sys\n"
        "text = '[Jürgen Müß]\\r\\nTempo=85\\r\\n[Programm]\\r\\nLastUser=Jürgen Müß\\r\\n'\n"
        "open(sys.argv[1], 'wb').write(" + std::string(c.Mark) + " + text.encode('" +
        c.Encoding + "'))\n";
    ASSERT_EQ(RunPython(script, FFile, output), 0) << output;
    EXPECT_EQ(FIni.ReadSections(), (std::vector<std::string>{"Jürgen Müß", "Programm"}));
    EXPECT_EQ(FIni.ReadString("jürgen müß", "Tempo", ""), "85");
    // The check then demands the same mark, the same encoding, CRLF endings and the other section
    // unchanged.
    FIni.WriteString("Programm", "LastUser", "Zoë");
    const std::string check =
        "import sys\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "text = (data[2:] if data[:2] == b'\\xff\\xfe' else data).decode('" +
        std::string(c.Encoding) + "')\n"
        "assert (data[:2] == b'\\xff\\xfe') == ('16' in '" + c.Encoding + "'), data[:4]\n"
        "assert text == '[Jürgen Müß]\\r\\nTempo=85\\r\\n[Programm]\\r\\nLastUser=Zoë\\r\\n', text\n";
    EXPECT_EQ(RunPython(check, FFile, output), 0) << c.Encoding << ": " << output;
  }
}

// Ł has no Windows-1252 byte, so the whole file is rewritten as UTF-8 and the FC byte of Müller
// becomes ü in UTF-8.
TEST_F(IniFileTest, AWindows1252FileTurnsUtf8RatherThanLoseACharacter) {
  WriteFile(FFile, "[M\xfcller]\r\nTempo=85\r\n");
  FIni.WriteString("Programm", "LastUser", "Łukasz");
  EXPECT_EQ(ReadFile(FFile), "[Müller]\r\nTempo=85\r\n[Programm]\r\nLastUser=Łukasz\r\n");
}

// Bytes of a Windows-1252 file can form a UTF-8 sequence ("\x87\xF3\x87\x87"
// is U+C71C7) or a UTF-16 byte-order mark ("\xFF\xFE") once rewritten: what
// was read must read the same after a write.
TEST_F(IniFileTest, AFileReadsTheSameAfterAWrite) {
  struct TCase {
    const char* Bytes;
    const char* Expected;  // k in section A
  };
  for (const TCase& c : {
           TCase{"[A]\r\nk=M\xE2\x80\xA1\xF3\xE2\x80\xA1\xE2\x80\xA1\r\n", "M‡ó‡‡"},
           TCase{"\xC3\xBF\xFE;\r\n[A]\r\nk=\xFE\r\n", "þ"},
       }) {
    WriteFile(FFile, c.Bytes);
    EXPECT_EQ(FIni.ReadString("A", "k", ""), c.Expected) << c.Bytes;
    // A write to another key must not change how k or the section list reads, whatever encoding
    // the rewrite picks.
    FIni.WriteString("A", "x", "1");
    EXPECT_EQ(FIni.ReadString("A", "k", ""), c.Expected) << c.Bytes;
    EXPECT_EQ(FIni.ReadString("A", "x", ""), "1") << c.Bytes;
    EXPECT_EQ(FIni.ReadSections(), std::vector<std::string>{"A"}) << c.Bytes;
  }
}

TEST_F(IniFileTest, OurFileOpensInPythonsConfigparser) {
  FIni.WriteString("Jürgen", "Tempo", "85");
  FIni.WriteString("Anna", "Schraeg", "0");
  FIni.WriteString("Programm", "LastUser", "Jürgen");
  // configparser lowercases option names, hence the lowercase keys below; interpolation is off so
  // values are taken literally.
  const std::string script =
      "import sys, configparser\n"
      "c = configparser.ConfigParser(interpolation=None)\n"
      "c.read(sys.argv[1], encoding='utf-8')\n"
      "assert c.sections() == ['Jürgen', 'Anna', 'Programm'], c.sections()\n"
      "assert c['Jürgen']['tempo'] == '85'\n"
      "assert c['Programm']['lastuser'] == 'Jürgen'\n";
  std::string output;
  EXPECT_EQ(RunPython(script, FFile, output), 0) << output;
}

// Two copies of the program writing at the same time lose nothing.
TEST_F(IniFileTest, ConcurrentWritersLoseNoWrite) {
  // Each child writes its own section; if one writer's rewrite overwrote the other's, keys would
  // be missing from the counts below.
  constexpr int Writes = 60;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = ::fork();
    // The child leaves through _exit, so the copied fixture's destructors and gtest's exit
    // handling never run in it.
    if (children[p] == 0) {
      TIniFile ini(FFile);
      for (int i = 0; i < Writes; ++i)
        ini.WriteString("P" + std::to_string(p), "k" + std::to_string(i), std::to_string(i));
      ::_exit(0);
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed or exited nonzero fails the test before the counts are read.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int p = 0; p < 2; ++p)
    EXPECT_EQ(FIni.ReadSection("P" + std::to_string(p)).size(), std::size_t{Writes});
}

}  // namespace
}  // namespace kometora
