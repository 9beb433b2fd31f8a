// The message queue's own parts that need no window: the posted quit request, and the keys that
// tests and tools hold down.

#include <gtest/gtest.h>

#include "demosystem/platform/events.h"
#include "platform/seam.h"

using namespace demosystem;

namespace {

// The setup dialog posts its request before any window exists, and `run` must take exactly one.
TEST(QuitRequest, IsTakenOnceWithTheLastPostedCode)
{
    platform::postQuitMessage(5);
    platform::postQuitMessage(0);
    platform::Message message;
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.kind, platform::MessageKind::Quit);
    EXPECT_EQ(message.code, 0);
    EXPECT_FALSE(platform::peekMessage(message)) << "a second quit message";
}

TEST(HeldKeys, OnlyTheHeldKeyIsDownUntilTheKeysAreReleased)
{
    const platform::Key keys[] = {platform::Key::Other, platform::Key::Escape, platform::Key::Space};
    for (platform::Key held : keys) {
        platform::seam::holdKey(held, true);
        for (platform::Key key : keys)
            EXPECT_EQ(platform::isKeyDown(key), key == held) << int(key) << " while " << int(held) << " is held";
        platform::seam::releaseKeys();
        for (platform::Key key : keys)
            EXPECT_FALSE(platform::isKeyDown(key)) << int(key) << " after the release";
    }
}

}  // namespace
