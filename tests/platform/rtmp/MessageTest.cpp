#include "platform/rtmp/Message.h"

#include <gtest/gtest.h>

using namespace platform::rtmp;

// What a server tells apart by the first bytes of a media body: where a player can start, what
// it needs first, and where a camera left the stream.
TEST(Message, MediaBodiesAreToldApartByTheirFirstBytes)
{
    struct Case
    {
        quint8 type;
        const char *hex;
        bool header;
        bool key;
        bool end;
    };
    const Case cases[] = {
        {MessageType::Video, "1700000000016400", true, false, false},  // AVC sequence header
        {MessageType::Video, "1701000021aabbcc", false, true, false},  // AVC key frame
        {MessageType::Video, "2701000021aabbcc", false, false, false}, // AVC inter frame
        {MessageType::Video, "1702000000", false, false, true},        // AVC end of sequence
        {MessageType::Video, "17", false, false, false},               // AVC cut short
        {MessageType::Video, "12aabb", false, true, false},            // Sorenson key frame
        {MessageType::Video, "22aabb", false, false, false},           // Sorenson inter frame
        {MessageType::Video, "", false, false, false},
        {MessageType::Audio, "af00", true, false, false},              // AAC sequence header
        {MessageType::Audio, "1702000000", false, false, false},       // sound, whatever its bytes
    };
    for (const Case &c : cases) {
        Message message;
        message.type = c.type;
        message.payload = QByteArray::fromHex(c.hex);
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.hex);
        EXPECT_EQ(isCodecHeader(message), c.header);
        EXPECT_EQ(isVideoKeyFrame(message), c.key);
        EXPECT_EQ(isVideoEndOfSequence(message), c.end);
    }
}
