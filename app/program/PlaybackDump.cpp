#include "app/program/PlaybackDump.h"

#include "app/program/TreeDump.h"
#include "foundation/AudioManager.h"
#include "platform/av/AudioStreamPlayer.h"
#include "platform/av/MediaPlayer.h"

namespace harrowmere::program {
namespace {

std::string describeSound(const platform::av::AudioStreamPlayer& player) {
    // The sound manager's players know the configuration's address and whether they loop;
    // any other player plays its item once.
    const auto* configured = dynamic_cast<const AudioPlayer*>(&player);
    const auto address = configured != nullptr && configured->url ? configured->url : player.currentItem();
    const bool looping = configured != nullptr && configured->loop == true;
    return "sound " + quotedForDump(address ? address->absoluteString() : std::string()) +
           (looping ? " looping" : " once");
}

std::string describeMovie(const platform::av::MediaPlayer& player) {
    return "movie " + quotedForDump(player.url().absoluteString());
}

} // namespace

std::string dumpPlayback() {
    std::string text;
    for (const auto* player : platform::av::AudioStreamPlayer::playersPlaying()) {
        text += describeSound(*player) + "\n";
    }
    for (const auto* player : platform::av::MediaPlayer::playersPlaying()) {
        text += describeMovie(*player) + "\n";
    }
    return text;
}

} // namespace harrowmere::program
