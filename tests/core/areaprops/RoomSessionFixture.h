#pragma once

// The image the map session tests share: areas of every kind and storage,
// and rooms that cannot be opened, at made-up places.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/areaprops/RoomSession.h"
#include "core/image/Checksum.h"
#include "core/image/RawFile.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/WorkingFile.h"
#include "support/LzssReference.h"
#include "support/RecordingMessages.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace roomsessiontest {

using Bytes = std::vector<std::uint8_t>;
using namespace rooms;
using namespace testsupport;

// A stream of literals only, as a less thorough compressor might leave: long
// enough that an edited map always fits back.
inline Bytes literalStream(const Bytes& data) {
    Bytes stream = {static_cast<std::uint8_t>(data.size() & 0xFF),
                    static_cast<std::uint8_t>(data.size() >> 8), 0, 0};
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % 8 == 0) {
            stream.push_back(0xFF);
        }
        stream.push_back(data[i]);
    }
    return stream;
}

// What the user is told of an action: the notes made on the way, then why it
// was refused.
inline std::vector<std::string> told(const RecordingMessages& notes,
                                     const romimage::Status& status) {
    std::vector<std::string> texts = notes.texts();
    if (!status) {
        texts.push_back(status.error());
    }
    return texts;
}

// Every entry of the open area's tile property block set to `text`, through
// the session, as the tile properties page would.
inline void fillPropertyBlock(RoomSession& session, const std::string& text) {
    int tile = 0;
    while (session.setTileProperties(tile, {text, text, text, text})) {
        ++tile;
    }
    ASSERT_EQ(static_cast<std::size_t>(tile) * 4, session.propertyBlock().size());
}

// The open area's fields with `edit` made to them, through the session.
inline void editFields(RoomSession& session, const std::function<void(AreaFields&)>& edit) {
    AreaFields fields = session.fields();
    edit(fields);
    ASSERT_TRUE(session.setAreaFields(fields));
}

// Areas of the test image.
constexpr int kRanch = 0;
constexpr int kTown = 4;
constexpr int kHouse = 21;          // compressed, 1 x 1 screen
constexpr int kBigCompressed = 11;  // compressed, 4 x 4 screens: 32768 bytes
constexpr int kMountain = 16;
constexpr int kUnknown = 30;   // tile table at an offset the kind table lacks
constexpr int kTooLarge = 31;  // compressed: its object map would not fit
constexpr int kBroken = 32;    // compressed mark, but the data do not decode
constexpr int kPastEnd = 45;   // object and property pointers past the end

class RoomSessionTest : public ::testing::Test {
  public:
    void SetUp() override {
        AreaLayout ranch{0x138000, 0x130000, 0x108000, 0xA000, 4, 4};
        ranch.scrollX = 0x0120;
        rom_.setArea(kRanch, ranch);
        rom_.put(0x108000, TileTableLike(32768, 1));  // plain: word 2 is not zero
        rom_.putWord(0x108002, 0x0811);
        rom_.put(0x138000, RandomAlphabet(4096, 8, 2));
        rom_.put(0x130000, RandomBytes(1024, 3));
        rom_.put(0x1AB8E, {0xE2, 0x20});

        rom_.setArea(kTown, {0x139000, 0x130000, 0x118000, 0xA100, 4, 4});
        rom_.put(0x118000, TileTableLike(32768, 4));
        rom_.putWord(0x118002, 0x0812);
        rom_.setArea(kMountain, {0x13A000, 0x130000, 0x110000, 0xA200, 4, 4});
        rom_.put(0x110000, TileTableLike(32768, 5));
        rom_.putWord(0x110002, 0x0813);
        for (std::uint32_t slot = 0x373D; slot < 0x38C5; ++slot) {
            rom_.bytes[slot] = static_cast<std::uint8_t>(slot * 13);
        }

        houseTable_ = TileTableLike(2048, 6);
        houseStream_ = lzss::encode(houseTable_);
        rom_.setArea(kHouse, {0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1});
        rom_.put(0x12145C, houseStream_);
        rom_.put(0x13B000, RandomAlphabet(256, 5, 7));

        bigTable_ = TileTableLike(32768, 8);
        bigStream_ = literalStream(bigTable_);
        rom_.setArea(kBigCompressed, {0x13C000, 0x130400, 0x125C7E, 0xA400, 4, 4});
        rom_.put(0x125C7E, bigStream_);
        rom_.put(0x13C000, RandomAlphabet(4096, 6, 9));

        rom_.setArea(kUnknown, {0x13D000, 0x130400, 0x12F000, 0xA500, 1, 1});
        rom_.put(0x12F000, lzss::encode(TileTableLike(2048, 10)));

        rom_.setArea(kTooLarge, {0x13D000, 0x130400, 0x160000, 0xA600, 5, 4});
        rom_.put(0x160000, lzss::encode(Bytes(40960, 0)));

        // A stream head in the last four bytes of the image: the stream is cut short.
        rom_.setArea(kBroken, {0x13D000, 0x130400, 0x1FFFFC, 0xA700, 1, 1});
        rom_.put(0x1FFFFC, {0x00, 0x08, 0x00, 0x00});

        rom_.setArea(kPastEnd, {0x3FFFFF, 0x3FFFFF, 0x122597, 0xA800, 1, 1});
        rom_.put(0x122597, lzss::encode(TileTableLike(2048, 11)));

        image_ = rom_.write(dir_ / "game.smc");
        session_.SetImage(image_.string());
    }

    Bytes workingFile(const char* extension) const {
        return ReadBytes(dir_ / (std::string("game") + extension));
    }

    TempDir dir_;
    TestRom rom_;
    std::filesystem::path image_;
    Bytes houseTable_, houseStream_, bigTable_, bigStream_;
    RecordingMessages recorded_;
    RoomSession session_{recorded_, dir_.path()};
};

}  // namespace roomsessiontest
