// Odd things in place of a player's protocol and test summary: the row
// keeps the name, leaves every figure empty and reads as unreadable (not as
// a player who never trained), without blocking, and nothing is read
// through a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "progress/UOverview.h"
#include "protocol/UProtocol.h"
#include "odd_files.h"
#include "progress_fixture.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;

TEST(OverviewOddFiles, EveryFigureEmpty) {
  for (const test::TOdd odd : test::AllOdd) {
    test::TTempFolder root;
    const std::string data = root.Path() + "data/";
    fs::create_directories(data + "Protokolle");
    fs::create_directories(data + "Suchtests");
    // What a followed link would find: a run and a test.
    const std::string outside = root.Path() + "outside.csv";
    test::WriteFile(outside, std::string(ProtocolHeader) + "\r\n" +
                                 test::ProtocolText({"16.12.2026", "10:00:00", false, 600, true,
                                                     1, 1, 1, 100}) +
                                 "\r\n" + test::TestText(2026, 12, 16, 0.5, 1, 1));
    // A broken line in the files that a mode bars: as root, who may read
    // them anyway, they are unreadable still.
    test::MakeOdd(data + "Protokolle/Anna.csv", odd, "Kopf\r\nkaputt;;\r\n", outside);
    test::MakeOdd(data + "Suchtests/Anna.csv", odd, "Kopf\r\nkaputt;;\r\n", outside);
    const std::vector<TOverviewRow> rows = ReadOverview(data, {"Anna"}, {2026, 12, 17});
    ASSERT_EQ(rows.size(), 1u) << test::Name(odd);
    EXPECT_EQ(rows[0].Name, "Anna");
    EXPECT_FALSE(rows[0].LastTraining || rows[0].MinutesLast7 || rows[0].MinutesLast28 ||
                 rows[0].Runs || rows[0].RightNeglect)
        << test::Name(odd);
    EXPECT_FALSE(rows[0].LastTest || rows[0].LastFound || rows[0].LastCoc ||
                 rows[0].ScreenChange || rows[0].PaperChange)
        << test::Name(odd);
    EXPECT_EQ(rows[0].Training, TDataState::dsUnreadable) << test::Name(odd);
    EXPECT_EQ(rows[0].Testing, TDataState::dsUnreadable) << test::Name(odd);
  }
}

}  // namespace
}  // namespace kometora
