// Tracks as a production reads them: the value at a fractional row under each interpolation,
// the track files' names, bytes and refusals, and a production's tracks read from its folder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "demosystem/log/log.h"
#include "demosystem/sync/trackFile.h"
#include "demosystem/sync/tracks.h"
#include "tests/support/tempFolder.h"

namespace demosystem::sync {
namespace {

// Checks keyed tracks at three levels: the value worked out between keys, the name and bytes a
// track has as a file, and the set that loads tracks by name and saves them. Tracks here are built
// through setKey, so a key it refuses shows up as a failure while the track is being built. A
// track that cannot be loaded still answers, with zero, so the set's tests read the log to learn
// why.
Track trackOf(std::vector<Key> keys)
{
    Track track("t");
    for (const Key& key : keys)
        EXPECT_TRUE(track.setKey(key));
    return track;
}

// The segment from (10, 2) to (20, 6), a quarter of the way: t = 0.25.
struct Segment {
    Interpolation kind;
    float expected;
};
// clang-format off
const Segment segments[] = {
    {Interpolation::Step,   2},
    {Interpolation::Linear, 2 + 4 * 0.25f},
    {Interpolation::Smooth, 2 + 4 * (0.0625f * 2.5f)},  // t²(3 − 2t)
    {Interpolation::Ramp,   2 + 4 * 0.0625f},           // t²
};
// clang-format on

TEST(Track, eachInterpolationTakesTheFirstKeysKindAtAFractionalRow)
{
    for (const Segment& segment : segments) {
        // The second key is Step on purpose: were its kind used for the segment, the linear,
        // smooth and ramp rows would all give 2 instead of 3, 2.625 and 2.25.
        const Track track = trackOf({{10, 2, segment.kind}, {20, 6, Interpolation::Step}});
        EXPECT_FLOAT_EQ(track.valueAt(12.5), segment.expected) << int(segment.kind);
        EXPECT_FLOAT_EQ(track.valueAt(10), 2) << "at the first key";
        EXPECT_FLOAT_EQ(track.valueAt(20), 6) << "at the next key";
    }
}

TEST(Track, beforeTheFirstKeyTheFirstValueAfterTheLastTheLastWithoutKeysZero)
{
    const Track track = trackOf({{4, -1, Interpolation::Linear}, {8, 3, Interpolation::Linear}});
    EXPECT_FLOAT_EQ(track.valueAt(0), -1);
    EXPECT_FLOAT_EQ(track.valueAt(1e6), 3);
    EXPECT_FLOAT_EQ(Track("empty").valueAt(5), 0);
}

TEST(Track, aKeyOnAnExistingRowReplacesItAndDeletingLeavesTheOthers)
{
    // The keys are given out of row order, so setKey has to sort them in for the values below to
    // come out.
    Track track = trackOf({{8, 1, Interpolation::Linear}, {0, 0, Interpolation::Linear}, {16, 2, Interpolation::Step}});
    ASSERT_TRUE(track.setKey({8, 5, Interpolation::Step}));
    EXPECT_EQ(track.keys().size(), 3u);
    // Step holds 5 up to row 16. Had the replaced key kept its linear kind, row 12 would be
    // halfway from 5 to 2, which is 3.5.
    EXPECT_FLOAT_EQ(track.valueAt(12), 5);
    track.deleteKey(8);
    track.deleteKey(9);  // no key there: nothing happens
    EXPECT_FLOAT_EQ(track.valueAt(8), 1) << "halfway along the linear key at 0";
    EXPECT_EQ(track.keys().size(), 2u);
    EXPECT_FALSE(track.setKey({maxRow + 1, 0, Interpolation::Step}));
}

TEST(Track, holdsAtMostMaxKeys)
{
    Track track("full");
    for (std::uint32_t row = 0; row < maxKeys; ++row)
        ASSERT_TRUE(track.setKey({std::uint32_t(maxKeys - 1 - row), 1, Interpolation::Step}));  // each before the others
    // Rows 0 to maxKeys - 1 are all taken, so this key would be an additional one.
    EXPECT_FALSE(track.setKey({std::uint32_t(maxKeys), 1, Interpolation::Step}));
    EXPECT_TRUE(track.setKey({0, 2, Interpolation::Step})) << "a key on a row it holds still replaces";
    EXPECT_EQ(track.keys().size(), maxKeys);
}

// A byte that cannot stand in a file name becomes '-' and two upper case hex digits, so ':' gives
// -3A. The prefix joins the name's first part, which is why a leading ".." passes while a later
// part that is "..", "." or empty is refused.
struct Name {
    const char* name;
    const char* file;  // null: refused
};
// clang-format off
const Name names[] = {
    {"cam:pos.x",        "sync_cam-3Apos.x.track"},
    {"fade",             "sync_fade.track"},
    {"a b\xff",          "sync_a-20b-FF.track"},
    {"group/sub_1.z",    "sync_group/sub_1.z.track"},
    {"../x",             "sync_../x.track"},  // "sync_.." is a folder's name, not the parent
    {"../../etc/passwd", nullptr},
    {"x/../../../tmp/a", nullptr},
    {"x/./y",            nullptr},
    {"x//y",             nullptr},
    {"x/..",             nullptr},
};
// clang-format on

TEST(TrackFile, namesAreEscapedAndNeverLeadOutOfTheFolder)
{
    for (const Name& name : names) {
        const std::optional<std::string> file = trackFileName(name.name);
        if (name.file)
            EXPECT_EQ(file.value_or("(refused)"), name.file) << name.name;
        else
            EXPECT_FALSE(file) << name.name;
    }
}

TEST(TrackFile, isLittleEndianNineBytesAKey)
{
    // Two keys: row 1, 1.0f, linear; row 258, -2.5f, ramp.
    const std::vector<std::uint8_t> bytes = {2, 0, 0, 0,                                           //
                                             1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3f, 1,                //
                                             0x02, 0x01, 0, 0, 0x00, 0x00, 0x20, 0xc0, 3};
    std::string problem;
    const auto keys = readTrackBytes(bytes.data(), bytes.size(), problem);
    ASSERT_TRUE(keys) << problem;
    ASSERT_EQ(keys->size(), 2u);
    // The row's bytes 02 01 read low byte first are 2 + 1 × 256 = 258; in the other order they
    // would not be.
    EXPECT_EQ((*keys)[1].row, 258u);
    EXPECT_EQ((*keys)[1].value, -2.5f);
    EXPECT_EQ((*keys)[1].interpolation, Interpolation::Ramp);
    // Comparing with the fixed bytes ties the writer to the format itself, not just to whatever
    // the reader accepts.
    EXPECT_EQ(trackBytes(*keys), bytes);
}

struct Damage {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

TEST(TrackFile, refusesWhatIsNotATrackFile)
{
    // A count of 4 bytes and one key of 9: the row in bytes 4 to 7, the value in 8 to 11, the kind
    // in byte 12. Setting byte 7 to 1 makes the row 5 + 2^24 = 16777221.
    const std::vector<std::uint8_t> oneKey = {1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    auto withByte = [&](std::size_t at, std::uint8_t value) {
        auto bytes = oneKey;
        bytes[at] = value;
        return bytes;
    };
    // The length is right for two keys, 4 + 2 × 9 = 22, so only the repeated row 5 can be the
    // reason to refuse it.
    std::vector<std::uint8_t> unordered = {2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> longer = oneKey;
    longer.push_back(0);
    // The count 0xffffffff asks for 4 + 9 × 4294967295 bytes, which does not fit in 32 bits.
    const Damage damages[] = {
        {"empty", {}},
        {"shorter than its count", {1, 0, 0}},
        {"a key short", {oneKey.begin(), oneKey.end() - 1}},
        {"a byte long", longer},
        {"a count past the bound", {0x01, 0x00, 0x01, 0x00}},  // 65537
        {"a count whose size wraps", {0xff, 0xff, 0xff, 0xff}},
        {"an unknown interpolation", withByte(12, 4)},
        {"a row past the bound", withByte(7, 0x01)},
        {"two keys on one row", unordered},
    };
    for (const Damage& damage : damages) {
        // Fresh for each case, so a reason left by an earlier refusal cannot pass for this one's.
        std::string problem;
        EXPECT_FALSE(readTrackBytes(damage.bytes.data(), damage.bytes.size(), problem)) << damage.what;
        EXPECT_FALSE(problem.empty()) << damage.what;
    }
}

TEST(TrackSet, readsEachTrackFromItsFileAndAMissingOneIsALineAndZero)
{
    TempFolder folder;
    const std::vector<Key> keys = {{0, 1, Interpolation::Linear}, {16, 3, Interpolation::Step}};
    ASSERT_TRUE(saveTrackFile(folder.path() + "/sync_cam-3Apos.x.track", keys));
    // The length is given because a string made from the bare literal would end at its first zero
    // byte.
    folder.write("sync_bad.track", std::string("\x02\0\0\0", 4));

    LogRecorder log;
    TrackSet tracks(folder.path());
    const Track& cam = tracks.track("cam:pos.x");
    EXPECT_FLOAT_EQ(cam.valueAt(8), 2);
    EXPECT_EQ(&tracks.track("cam:pos.x"), &cam) << "asked again, the same track";
    EXPECT_FLOAT_EQ(tracks.track("missing").valueAt(8), 0);
    EXPECT_FLOAT_EQ(tracks.track("bad").valueAt(8), 0);
    EXPECT_EQ(tracks.track(std::string(maxNameBytes + 1, 'n')).keys().size(), 0u);
    EXPECT_EQ(tracks.size(), 3u) << "the refused name is not one of the set";
    // The whole log is compared, so it also shows that the good track, asked for twice, adds no
    // line, and that the others report in the order they were asked for.
    EXPECT_EQ(log.text(), "(sync) " + folder.path() + "/sync_missing.track is missing: the track missing stays 0\n" +
                              "(sync) " + folder.path() + "/sync_bad.track holds 4 bytes where its 2 keys take 22: " +
                              "the track bad stays 0\n" + "(sync) the track name '" + std::string(maxNameBytes, 'n') +
                              "' is longer than 128 bytes: it stays 0\n");
}

TEST(TrackSet, savedTracksReadBackToTheSameValues)
{
    TempFolder folder;
    TrackSet saved(folder.path());
    // This reference is still used after the next track is asked for, so the set must not move its
    // tracks as it grows.
    Track& group = saved.track("group/x");
    Track& fade = saved.track("fade:α");
    ASSERT_TRUE(group.setKey({3, 0.1f, Interpolation::Smooth}));
    ASSERT_TRUE(group.setKey({30, 7.25f, Interpolation::Step}));
    ASSERT_TRUE(fade.setKey({1, -4, Interpolation::Ramp}));
    ASSERT_TRUE(fade.setKey({9, 4, Interpolation::Linear}));
    ASSERT_TRUE(saved.saveAll());

    LogRecorder quiet;
    // A second set on the same folder, so its values can come only from the files.
    TrackSet read(folder.path());
    // Row 0 lies before the first key of both tracks and row 40 after the last; the others fall on
    // or between keys, or past the end of the shorter track.
    for (double row : {0.0, 3.0, 4.5, 17.25, 29.9, 40.0}) {
        // Compared exactly, not nearly: the file has to bring back the same float even for 0.1f,
        // which has no exact binary form.
        EXPECT_EQ(read.track("group/x").valueAt(row), group.valueAt(row)) << row;
        EXPECT_EQ(read.track("fade:α").valueAt(row), fade.valueAt(row)) << row;
    }
}

TEST(Tempo, rowsAreSecondsAtTheBeatsAndRowsPerBeat)
{
    // 90 beats a minute are 1.5 a second, and 1.5 × 12 rows a beat makes 18, so 2.5 seconds are 45
    // rows.
    const Tempo triplets{90, 12};  // 18 rows a second
    EXPECT_DOUBLE_EQ(triplets.rowAt(2.5), 45);
    EXPECT_DOUBLE_EQ(triplets.secondsAt(45), 2.5);
}

}  // namespace
}  // namespace demosystem::sync
