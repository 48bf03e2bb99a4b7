#include "foundation/AudioManager.h"

#include "platform/core/PercentEncoding.h"
#include "platform/core/ProcessState.h"
#include "runtime/VelkResourceHandler.h"

#include <algorithm>

namespace harrowmere {
namespace {

std::optional<platform::Url> urlFromText(const std::string& text) {
    const auto encoded =
        platform::addingPercentEncoding(text, platform::AllowedCharacters::urlQueryAllowed());
    return encoded ? platform::Url::fromString(*encoded) : std::nullopt;
}

} // namespace

void AudioPlayer::velk_setAudio() {
    if (!url) {
        return;
    }
    AudioStreamPlayer::play(VelkResourceHandler::bundleAssetURL(*url).value_or(*url));
}

void AudioPlayer::play() {
    velk_setAudio();
}

std::shared_ptr<AudioManager>& AudioManager::shared() {
    return platform::ProcessState::current().member<std::shared_ptr<AudioManager>>(
        [] { return new std::shared_ptr<AudioManager>(std::make_shared<AudioManager>()); });
}

void AudioManager::play(const platform::Url& url, std::optional<bool> loop) {
    if (const auto player = playerForURL(url)) {
        // A sound that failed (a download cut off, a file not there yet) tries again.
        if (player->state() == platform::av::AudioPlayerState::error) {
            player->velk_setAudio();
        } else {
            player->seekToTime(0.0);
        }
        return;
    }
    startPlayer(url, loop);
}

void AudioManager::startPlayer(const platform::Url& url, std::optional<bool> loop) {
    auto player = std::make_shared<AudioPlayer>();
    player->delegate = weak_from_this();
    player->url = url;
    player->loop = loop;
    player->velk_setAudio();
    audioPlayers.push_back(std::move(player));
}

void AudioManager::play(const std::optional<URLs>& urls, const std::optional<URLStrings>& urlStrings,
                        std::optional<bool> loop) {
    for (const auto& url : urls.value_or(URLs{})) {
        play(url, loop);
    }
    for (const auto& text : urlStrings.value_or(URLStrings{})) {
        if (const auto url = urlFromText(text)) {
            play(*url, loop);
        }
    }
}

void AudioManager::stopSound(const platform::Url& url) {
    const auto player = playerForURL(url);
    if (!player) {
        return;
    }
    player->stop();
    player->dispose();
    std::erase(audioPlayers, player);
}

void AudioManager::stopSounds(const std::optional<URLs>& urls, const std::optional<URLStrings>& urlStrings) {
    for (const auto& url : urls.value_or(URLs{})) {
        stopSound(url);
    }
    for (const auto& text : urlStrings.value_or(URLStrings{})) {
        if (const auto url = urlFromText(text)) {
            stopSound(*url);
        }
    }
}

void AudioManager::stopSound(const std::optional<platform::Url>& url, const std::optional<URLs>& urls,
                             const std::optional<URLStrings>& urlStrings, const std::function<void()>&) {
    if (url) {
        stopSound(*url);
    }
    stopSounds(urls, urlStrings);
}

void AudioManager::pauseSound(const std::optional<platform::Url>& url, const std::optional<URLs>& urls,
                              const std::optional<URLStrings>&, const std::function<void()>&) {
    const auto matches = [&](const AudioPlayer& player) {
        if (!player.url) {
            return false;
        }
        if (url) {
            return *player.url == *url;
        }
        return urls && std::find(urls->begin(), urls->end(), *player.url) != urls->end();
    };
    // A copy: a pause may report a state change, and nothing may change the list under the walk.
    const auto players = audioPlayers;
    for (const auto& player : players) {
        if (matches(*player)) {
            player->pause();
        }
    }
}

void AudioManager::stopAll() {
    const auto players = std::move(audioPlayers);
    audioPlayers.clear();
    for (const auto& player : players) {
        player->stop();
        player->dispose();
    }
}

std::shared_ptr<AudioPlayer> AudioManager::playerForURL(const platform::Url& url) const {
    const auto found = std::find_if(audioPlayers.begin(), audioPlayers.end(),
                                    [&](const auto& player) { return player->url && *player->url == url; });
    return found == audioPlayers.end() ? nullptr : *found;
}

void AudioManager::didFinishPlaying(platform::av::AudioStreamPlayer& player, const platform::Url&,
                                    platform::av::AudioPlayerStopReason, double, double) {
    auto* audioPlayer = dynamic_cast<AudioPlayer*>(&player);
    if (audioPlayer == nullptr) {
        return;
    }
    if (audioPlayer->loop == true) {
        audioPlayer->velk_setAudio();
    } else if (audioPlayer->url) {
        stopSound(*audioPlayer->url);
    }
}

} // namespace harrowmere
