#pragma once

#include "platform/av/AudioStreamPlayer.h"
#include "platform/core/Object.h"
#include "platform/core/Url.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// One sound of the configuration: the URL it was started for and whether it loops.
class AudioPlayer : public platform::av::AudioStreamPlayer {
public:
    AudioPlayer() = default;
    explicit AudioPlayer(platform::av::AudioStreamPlayerOptions options)
        : AudioStreamPlayer(std::move(options)) {}

    // Stays the remote URL when the bundle's copy plays, so stops and pauses by it still match.
    std::optional<platform::Url> url;
    // Only true loops; false and absent both play once.
    std::optional<bool> loop = false;

    // Plays `url`, from the bundle's "Downloaded Assets/" copy when there is one.
    void velk_setAudio();
    virtual void play();
    using AudioStreamPlayer::play;
};

// The shared sound manager. Sounds are addressed by URL, never by handle; the manager owns
// every player it starts until it finishes without looping, is stopped, or stopAll() runs.
// Main thread only.
class AudioManager : public platform::Object,
                     public platform::av::AudioStreamPlayerDelegate,
                     public std::enable_shared_from_this<AudioManager> {
public:
    using URLs = std::vector<platform::Url>;
    using URLStrings = std::vector<std::string>;

    // Made on first use; may be replaced by assignment.
    static std::shared_ptr<AudioManager>& shared();

    // Registration order; lookups take the first match.
    std::vector<std::shared_ptr<AudioPlayer>> audioPlayers;

    // Restarts the URL's player at 0 (its loop flag unchanged), or starts a new one.
    void play(const platform::Url& url, std::optional<bool> loop);
    // Texts are percent-encoded for a query first; a text that makes no URL is skipped.
    void play(const std::optional<URLs>& urls, const std::optional<URLStrings>& urlStrings,
              std::optional<bool> loop);

    // Stops, disposes and forgets the first player of the URL.
    void stopSound(const platform::Url& url);
    void stopSounds(const std::optional<URLs>& urls, const std::optional<URLStrings>& urlStrings);
    // The completion is accepted and never run; no caller relies on it.
    void stopSound(const std::optional<platform::Url>& url, const std::optional<URLs>& urls,
                   const std::optional<URLStrings>& urlStrings, const std::function<void()>& completion);
    // Pauses every player of `url`, or, without it, of any URL of `urls`. The texts and the
    // completion are accepted and not used.
    void pauseSound(const std::optional<platform::Url>& url, const std::optional<URLs>& urls,
                    const std::optional<URLStrings>& urlStrings, const std::function<void()>& completion);
    void stopAll();

    std::shared_ptr<AudioPlayer> playerForURL(const platform::Url& url) const;

    void didFinishPlaying(platform::av::AudioStreamPlayer& player, const platform::Url& item,
                          platform::av::AudioPlayerStopReason reason, double progress,
                          double duration) override;

private:
    void startPlayer(const platform::Url& url, std::optional<bool> loop);
};

} // namespace harrowmere
