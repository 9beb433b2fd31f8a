// The editor link against a peer that plays the editor's side byte for byte on 127.0.0.1: the
// greeting, the tracks asked for in order, keys, rows, pauses and saves taken, the demo's row
// told, a reconnect, and every kind of hostile or broken editor dropped with one line while the
// tracks keep what they had.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demosystem/log/log.h"
#include "demosystem/sync/editorLink.h"
#include "demosystem/sync/tracks.h"
#include "tests/support/tempFolder.h"
#include "tests/sync/editorPeer.h"

namespace demosystem::sync {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Runs an EditorLink against an EditorPeer on a single thread. The peer's waits call the fixture's
// pump, which polls the link, so both sides advance in turn. What the editor sends ends up in the
// tracks or in the requests, and what the link says ends up in the log, where the tests compare it
// word for word. A test calls linkUp before it exchanges commands. The order of these names
// matters: it gives cam:pos.x the number 0 and fade the number 1 in commands.
const std::vector<std::string> names = {"cam:pos.x", "fade"};

// Members are destroyed in reverse order, so the link goes before the peer, the log and the tracks
// it was built on.
class EditorLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Asking for the tracks here creates them in a known order before the link first greets
        // the editor.
        for (const std::string& name : names)
            tracks.track(name);
        // The first time is the pause between attempts to connect, kept short so that a reconnect
        // costs a test little.
        link = std::make_unique<EditorLink>(tracks, "127.0.0.1", peer.port(), LinkTimes{20ms, 300ms});
        log.emplace();  // the lines of the link, after those of the tracks' missing files
    }

    // Also serves for a reconnect, since accept lets go of the previous connection first. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void linkUp()
    {
        ASSERT_TRUE(peer.accept(pump));
        ASSERT_TRUE(peer.handshake(names, pump));
    }

    // Polls until `done` holds, for at most syncPatience.
    template <class Done> bool pumpUntil(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + syncPatience;
        while (!done() && std::chrono::steady_clock::now() < until)
            pump();
        // Asked once more after the loop, so a condition met by the very last poll still counts.
        return done();
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> text;
        for (const auto& line : log->lines())
            text.push_back(line.second);
        return text;
    }

    TempFolder folder;
    TrackSet tracks{folder.path()};
    std::optional<LogRecorder> log;
    EditorPeer peer;
    std::unique_ptr<EditorLink> link;
    EditorRequests requests;
    EditorPeer::Pump pump = [this] { link->poll(requests); };
};

TEST_F(EditorLinkTest, greetsAsksForEveryTrackInOrderAndTakesItsKeys)
{
    // Gives the track a key before the link is up, so that its disappearance afterwards can be
    // seen.
    ASSERT_TRUE(tracks[1].setKey({2, 9, Interpolation::Step}));  // as read from its file
    linkUp();
    EXPECT_TRUE(tracks[1].keys().empty()) << "asked for, a track holds what the editor has";

    // Row 4 holds 0.5 and runs to 1.5 at row 8, so row 6, halfway, reads 1.
    peer.send(EditorPeer::setKey(1, 4, 0.5f, 1));
    peer.send(EditorPeer::setKey(1, 8, 1.5f, 0));
    peer.send(EditorPeer::setKey(1, 12, 7, 0));
    peer.send(EditorPeer::setKey(0, 0, -3, 0));
    peer.send(EditorPeer::deleteKey(1, 12));
    // Holds only once the delete has been taken: by the time track 0 gets its key, track 1 already
    // has three, and the delete brings it down to two.
    ASSERT_TRUE(pumpUntil([&] { return tracks[1].keys().size() == 2 && tracks[0].keys().size() == 1; }));
    EXPECT_TRUE(requests.keysChanged);
    EXPECT_FLOAT_EQ(tracks[1].valueAt(6), 1);
    EXPECT_FLOAT_EQ(tracks[1].valueAt(20), 1.5f) << "the deleted key is gone";
    EXPECT_FLOAT_EQ(tracks[0].valueAt(5), -3);

    EXPECT_EQ(lines(), std::vector<std::string>{"(sync) linked to the editor at 127.0.0.1:" + std::to_string(peer.port())});

    tracks.track("late");
    // The command number 2, the name's length as four bytes with the highest first, then the name.
    // As the third track it gets the number 2, used in the key below.
    const Bytes late = {2, 0, 0, 0, 4, 'l', 'a', 't', 'e'};
    EXPECT_EQ(peer.receive(late.size(), pump), late) << "a track asked for later is asked for at once";
    peer.send(EditorPeer::setKey(2, 1, 4, 0));
    EXPECT_TRUE(pumpUntil([&] { return tracks[2].valueAt(1) == 4; }));
}

TEST_F(EditorLinkTest, handsBackTheEditorsRowPauseAndSave)
{
    linkUp();
    peer.send(EditorPeer::pause(true));
    peer.send(EditorPeer::setRow(1000));
    peer.send(EditorPeer::setRow(42));
    peer.send(EditorPeer::saveTracks());
    // The save was sent last and TCP keeps the order, so once it shows, the pause and both rows
    // have been taken too.
    ASSERT_TRUE(pumpUntil([&] { return requests.save; }));
    EXPECT_EQ(requests.row, 42u) << "the last row set";
    EXPECT_EQ(requests.paused, true);
    // Cleared so that the next pause is recognised by paused having a value again.
    requests = {};
    peer.send(EditorPeer::pause(false));
    ASSERT_TRUE(pumpUntil([&] { return requests.paused.has_value(); }));
    EXPECT_FALSE(*requests.paused);
}

TEST_F(EditorLinkTest, tellsTheEditorEachNewRowButNotTheOneItSet)
{
    linkUp();
    link->sendRow(5);
    link->sendRow(5);
    link->sendRow(6);
    // Three calls but two commands expected: the repeated 5 is told once.
    Bytes told = EditorPeer::setRow(5);
    const Bytes six = EditorPeer::setRow(6);
    told.insert(told.end(), six.begin(), six.end());
    EXPECT_EQ(peer.receive(told.size(), pump), told);

    peer.send(EditorPeer::setRow(90));
    ASSERT_TRUE(pumpUntil([&] { return requests.row.has_value(); }));
    link->sendRow(90);  // the frame shown for the editor's row
    link->sendRow(91);
    // A row command is 5 bytes, so had row 90 been told, it would be read here in place of 91.
    EXPECT_EQ(peer.receive(5, pump), EditorPeer::setRow(91));
}

TEST_F(EditorLinkTest, reconnectsWhenTheEditorComesBackAndAsksAgainInOrder)
{
    linkUp();
    peer.send(EditorPeer::setKey(0, 3, 2, 0));
    ASSERT_TRUE(pumpUntil([&] { return !tracks[0].keys().empty(); }));
    // Only the connection closes. The peer goes on listening on the same port, which lets the link
    // find it again.
    peer.closeConnection();
    ASSERT_TRUE(pumpUntil([&] { return !link->linked(); }));
    EXPECT_FLOAT_EQ(tracks[0].valueAt(3), 2) << "the tracks keep the editor's keys while it is away";
    linkUp();
    EXPECT_TRUE(link->linked());
    const std::string port = std::to_string(peer.port());
    EXPECT_EQ(lines(), (std::vector<std::string>{"(sync) linked to the editor at 127.0.0.1:" + port,
                                                 "(sync) the editor link dropped: it closed the connection; trying again",
                                                 "(sync) linked to the editor at 127.0.0.1:" + port}));
}

TEST(EditorLink, withoutAnEditorSaysSoOnceAndNeverWaits)
{
    TempFolder folder;
    TrackSet tracks(folder.path());
    tracks.track("fade");
    std::uint16_t port = 0;
    {
        // The inner scope ends the peer and closes its listener, leaving a port number where a
        // connection attempt finds nobody.
        EditorPeer gone;  // a port that was free a moment ago and has no listener now
        port = gone.port();
    }
    LogRecorder log;
    // With 1 ms between attempts and 2 ms of sleep between polls, many attempts fail during the
    // loop, yet the log must hold a single line.
    EditorLink link(tracks, "127.0.0.1", port, LinkTimes{1ms, 300ms});
    EditorRequests requests;
    std::chrono::steady_clock::duration polling{};  // the time in the polls alone, not between them
    for (int poll = 0; poll < 50; ++poll) {
        const auto start = std::chrono::steady_clock::now();
        link.poll(requests);
        polling += std::chrono::steady_clock::now() - start;
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(link.linked());
    // Allows 40 ms a poll on average over the 50 polls, enough for a loaded machine but not for
    // polls that block.
    EXPECT_LT(polling, 2s);
    EXPECT_EQ(log.text(), "(sync) no editor at 127.0.0.1:" + std::to_string(port) + " yet: trying again every 1 ms\n");
}

// One way for an editor to misbehave, with the cause the link is expected to log for it.
struct Hostile {
    const char* what;
    Bytes bytes;
    bool thenClose;     // the editor closes its side after the bytes
    const char* cause;  // what the one line says
};

// Each key gets a row of its own, since keys on the same row would not add up. For 65537 keys the
// rows run from 0 to 65536, well within the last row allowed, so the number of keys is the only
// limit passed.
Bytes manyKeys(std::size_t count)
{
    Bytes bytes;
    for (std::uint32_t row = 0; row < count; ++row) {
        const Bytes key = EditorPeer::setKey(0, row, 1, 0);
        bytes.insert(bytes.end(), key.begin(), key.end());
    }
    return bytes;
}

// Rounds down: a 14-byte key command gives 7 bytes and a 5-byte row command gives 2, so the
// command number arrives but its fields stay incomplete.
Bytes halfOf(const Bytes& command) { return Bytes(command.begin(), command.begin() + long(command.size() / 2)); }

TEST_F(EditorLinkTest, dropsAHostileOrBrokenEditorWithOneLineAndKeepsTheTracks)
{
    const Hostile cases[] = {
        {"no command", {9}, false, "it sent 9, which is no command"},
        {"a get track from the editor", {2, 0, 0, 0, 1, 'x'}, false, "it sent 2, which is no command"},
        {"a track never asked for", EditorPeer::setKey(2, 0, 1, 0), false,
         "it named track 2, which the demo never asked for"},
        {"a huge track number", EditorPeer::deleteKey(0xffffffff, 0), false,
         "it named track 4294967295, which the demo never asked for"},
        {"a key's row past the bound", EditorPeer::setKey(0, maxRow + 1, 1, 0), false,
         "it named row 16777216, past the last row 16777215"},
        {"an unknown interpolation", EditorPeer::setKey(0, 1, 1, 4), false, "it sent interpolation 4"},
        {"a row past the bound", EditorPeer::setRow(0xffffffff), false,
         "it set row 4294967295, past the last row 16777215"},
        {"a pause neither 0 nor 1", {4, 7}, false, "it sent a pause of 7"},
        {"more keys than a track holds", manyKeys(maxKeys + 1), false,
         "it sent more than 65536 keys for the track cam:pos.x"},
        {"half a command, then closed", halfOf(EditorPeer::setKey(0, 1, 1, 1)), true,
         "it closed the connection in the middle of a command"},
        {"half a command, then silent", halfOf(EditorPeer::setRow(3)), false, "it stopped in the middle of a command"},
    };
    for (const Hostile& hostile : cases) {
        SCOPED_TRACE(hostile.what);
        // Every case starts with a new link, which also proves that the drop in the case before
        // did not stop the link from reconnecting.
        linkUp();
        // Being asked for again empties the track, so the key that must survive the drop is set
        // anew in each case.
        peer.send(EditorPeer::setKey(1, 0, 5, 0));
        ASSERT_TRUE(pumpUntil([&] { return tracks[1].valueAt(0) == 5; }));
        const std::size_t before = log->lines().size();
        // Pumps while sending, because the long run of keys can fill the socket buffers and only a
        // poll of the link empties them.
        peer.send(hostile.bytes, pump);
        // After closeConnection the peer has no socket left to watch, so closedByDemo is asked
        // only where the demo has to close first.
        if (hostile.thenClose)
            peer.closeConnection();
        else
            EXPECT_TRUE(peer.closedByDemo(pump));
        ASSERT_TRUE(pumpUntil([&] { return !link->linked(); }));
        // Exactly one more line since the link came up: the drop is reported once, with its cause.
        ASSERT_EQ(log->lines().size(), before + 1);
        EXPECT_EQ(log->lines().back().second, std::string("(sync) the editor link dropped: ") + hostile.cause +
                                                 "; trying again");
        EXPECT_FLOAT_EQ(tracks[1].valueAt(0), 5);
        EXPECT_LE(tracks[0].keys().size(), maxKeys);
    }
}

TEST_F(EditorLinkTest, dropsAPeerThatAnswersTheGreetingWrongly)
{
    ASSERT_TRUE(peer.accept(pump));
    // The greeting "hello, synctracker!" is 19 bytes long.
    EXPECT_EQ(peer.receive(19, pump).size(), 19u);
    // As long as the right answer and different only in its last character, so the link has to
    // compare the whole text.
    const std::string wrong = "hello, demo?";
    peer.send(Bytes(wrong.begin(), wrong.end()));
    EXPECT_TRUE(peer.closedByDemo(pump));
    EXPECT_EQ(lines(), std::vector<std::string>{"(sync) the editor link dropped: it did not answer the greeting as an "
                                                "editor does; trying again"});
}

}  // namespace
}  // namespace demosystem::sync
