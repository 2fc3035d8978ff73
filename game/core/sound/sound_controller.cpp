/*
 * Plays the game's music and short sounds through engine audio sources. PlayBGM picks a random
 * track from a group and CrossFadeTo starts it on the idle one of two players; Update then moves
 * the volumes, and asks for the next track one second before the current one ends. Short sounds
 * are never played on their templates: an idle copy is restarted, or a new one is made while the
 * list is below its limit. Source volume carries only the fade, while the player's volume options
 * go to the mixer, so neither disturbs the other. Create fills in the players and templates, and
 * Awake registers the instance.
 */
#include "game/core/sound/sound_controller.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/data/game_util.hpp"

namespace game {

using engine::AudioSource;
using engine::Ref;

namespace {

// Bounds every index made from an EffectSoundType. It must equal the size of nextEffectSoundTime
// in the header, since PlayEffectSound checks against this count before reading that array.
constexpr size_t kTypeCount = 9;

// Gives 0 for an empty list as well as for a single entry, so the result is not proof that an
// entry exists; callers check for emptiness or range themselves.
int RandomIndex(size_t count) { return count >= 2 ? engine::Random::Range(0, static_cast<int>(count)) : 0; }

}  // namespace

engine::Ref<SoundController>& SoundController::instance() {
    static engine::Ref<SoundController> one;
    return one;
}

// The fallback row has index 4, so at least five rows are needed. A row may still be empty, which
// leaves that type without music.
bool SoundController::ValidateGroups(const std::vector<BGMGroupInfo>& groups, std::string& error) {
    if (groups.size() <= static_cast<size_t>(MapBGMType::field_default)) {
        error = "groups: no entry for field_default (4)";
        return false;
    }
    return true;
}

// On failure the error names the file and, for a bad row, its number counted from 0. The list is
// cleared only once the document's outer shape is accepted, so a bad row leaves the rows read
// before it in place.
bool SoundController::LoadGroups(const std::string& contentPath, std::vector<BGMGroupInfo>& groups,
                                 std::string& error) {
    std::ifstream in(engine::Resources::contentRoot() / contentPath);
    if (!in) {
        error = contentPath + ": missing";
        return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check turns into an error message.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("groups") || !doc["groups"].is_array()) {
        error = contentPath + ": groups: not a list";
        return false;
    }
    groups.clear();
    size_t row = 0;
    for (const nlohmann::json& g : doc["groups"]) {
        BGMGroupInfo info;
        if (!g.is_array()) {
            error = contentPath + ": row " + std::to_string(row) + ": bgmNames: not a list of names";
            return false;
        }
        for (const nlohmann::json& name : g) {
            if (!name.is_string()) {
                error = contentPath + ": row " + std::to_string(row) + ": bgmNames: not a name";
                return false;
            }
            info.bgmNames.push_back(name.get<std::string>());
        }
        groups.push_back(std::move(info));
        ++row;
    }
    if (!ValidateGroups(groups, error)) {
        error = contentPath + ": " + error;
        return false;
    }
    return true;
}

// The flag decides which player is fading in. It starts false, so the first cross-fade flips it to
// true and uses player 0 as incoming and player 1 as outgoing; the next one swaps them.
AudioSource* SoundController::incoming() const { return bgmPlayers[activePlayerFlag ? 0 : 1].get(); }
AudioSource* SoundController::outgoing() const { return bgmPlayers[activePlayerFlag ? 1 : 0].get(); }

void SoundController::PlayBGM(MapBGMType type, bool skipIfSame) {
    if (skipIfSame && type == currentBGMType) return;
    int index = static_cast<int>(type);
    // A type past the end of the list uses the default field's row: with five rows, type 7 becomes
    // 4. The second check then catches negative types and lists too short to hold the default row.
    if (index >= static_cast<int>(bgmGroupInfos.size())) index = static_cast<int>(MapBGMType::field_default);
    if (index < 0 || index >= static_cast<int>(bgmGroupInfos.size())) {
        // Update asks again each frame while the track time is used up, so the flag keeps this
        // warning from filling the log.
        if (!warnedBadGroup) engine::Log::Warning("Music group {} is not configured; no music plays.", index);
        warnedBadGroup = true;
        return;
    }
    // Stores the row really used, after any fallback, so Update picks the following track from the
    // same group.
    currentBGMType = static_cast<MapBGMType>(index);
    const std::vector<std::string>& names = bgmGroupInfos[static_cast<size_t>(index)].bgmNames;
    CrossFadeTo(names.empty() ? std::string() : names[static_cast<size_t>(RandomIndex(names.size()))]);
}

void SoundController::CrossFadeTo(const std::string& trackName) {
    currentTrackName = trackName;
    auto found = clipCache.find(trackName);
    // A null result is cached too, so a track that failed to load is not loaded again on each
    // later request. An empty name maps to null without touching the assets.
    if (found == clipCache.end())
        found = clipCache.emplace(trackName, trackName.empty() ? nullptr : engine::LoadAudioClip(BgmFolder + trackName))
                    .first;
    engine::AudioClip* clip = found->second;
    // Leaving before the flag flips keeps the current players and their volumes as they are when
    // there is nothing to play.
    if (!clip) return;
    // The flip must come before incoming() and outgoing() are read, since both depend on it. The
    // player that was fading in or playing becomes the one that fades out.
    activePlayerFlag = !activePlayerFlag;
    AudioSource* in = incoming();
    AudioSource* out = outgoing();
    if (in) {
        in->SetClip(clip);
        in->Play();
    }
    // The next track is due one second early so that it can fade in over this one's end: a 30
    // second clip gives 29 seconds here.
    trackTimeLeft = clip->length() - CrossFadeSeconds;
    isCrossFading = true;
    crossFadeTime = 0;
    if (in) in->volume = 0;
    if (out) out->volume = 1;
}

void SoundController::StopBGM() {
    for (const Ref<AudioSource>& p : bgmPlayers)
        if (p) p->Stop();
}

void SoundController::SetBGMOption(float volume) { SetSoundOption(volume, "bgm"); }
void SoundController::SetEffectOption(float volume) { SetSoundOption(volume, "effect"); }

// Maps an option value from 0 to 1 linearly onto -40 to 0: 0.5 gives -20 and 1 gives 0. At 0 or
// below the level drops straight to -80 instead of stopping at -40, and values above 1 are held at
// 0. Without a scene or an audio system nothing happens.
void SoundController::SetSoundOption(float volume, const char* parameter) {
    float level = volume * 40.0f - 40.0f;
    if (level <= -40.0f)
        level = -80.0f;
    else if (level > 0.0f)
        level = 0.0f;
    engine::AudioSystem* audio = scene() ? scene()->GetService<engine::AudioSystem>() : nullptr;
    if (audio) audio->mixer().SetFloat(parameter, level);
}

AudioSource* SoundController::MakeCopy(const AudioSource& original) {
    engine::GameObject* copy = engine::Instantiate(original.gameObject(), transform());
    if (!copy) return nullptr;
    copy->SetActive(true);
    return copy->GetComponent<AudioSource>();
}

// Returns true only when a sound was started, which the gold sound uses to decide whether its
// waiting time begins. Idle copies are tried before the limit is checked, so a full list can still
// play; with a limit of 5 and five busy copies, the sixth request is dropped.
bool SoundController::PlayPooled(const Ref<AudioSource>& original, std::vector<Ref<AudioSource>>& list,
                                 size_t maxCopies) {
    if (!original) return false;
    for (const Ref<AudioSource>& copy : list)
        if (copy && !copy->isPlaying()) {
            copy->Play();
            return true;
        }
    if (maxCopies > 0 && list.size() >= maxCopies) return false;
    AudioSource* copy = MakeCopy(*original);
    if (!copy) return false;
    copy->Play();
    list.emplace_back(copy);
    return true;
}

void SoundController::PlayButtonSound() { PlayPooled(originalClickSound, cachedClickSoundList, 5); }
void SoundController::PlayTypingSound() { PlayPooled(originalTypingSound, cachedTypingSoundList, 0); }
void SoundController::PlayTypingEndSound() { PlayPooled(originalTypingEndSound, cachedTypingEndSoundList, 0); }
void SoundController::PlayCardOpenSound() { PlayPooled(originalCardOpenSound, cachedCardOpenSoundList, 5); }

void SoundController::PlayGetGoldSound() { PlayGetGoldSoundAt(RandomIndex(originalGetGoldEffectSounds.size())); }

void SoundController::PlayGetGoldSoundAt(int index) {
    if (index < 0 || index >= static_cast<int>(originalGetGoldEffectSounds.size())) return;
    const Ref<AudioSource>& original = originalGetGoldEffectSounds[static_cast<size_t>(index)];
    if (!original) return;
    if (!goldListsMade) {
        // Makes one list of copies per gold sound, so index selects both the template and its
        // copies.
        cachedGetGoldEffectSoundList.assign(originalGetGoldEffectSounds.size(), {});
        goldListsMade = true;
    }
    const double now = GameUtil::GetElapsedSeconds();
    // One clock covers all gold sounds, so a burst of pickups starts at most one every 0.1
    // seconds. A request dropped because all copies are busy does not move the clock.
    if (now < lastGoldSoundTime + 0.1) return;
    if (PlayPooled(original, cachedGetGoldEffectSoundList[static_cast<size_t>(index)], 6)) lastGoldSoundTime = now;
}

// The first entry with the type wins, so a second entry for the same type is never used. The
// pointer leads into skillEffectInfos and is valid only until that list changes.
const SkillEffectInfo* SoundController::FindSkillEffectInfo(EffectSoundType type) const {
    for (const SkillEffectInfo& info : skillEffectInfos)
        if (info.skillEffectType == type) return &info;
    return nullptr;
}

void SoundController::PlayEffectSound(EffectSoundType type) {
    const int t = static_cast<int>(type);
    // Must come before the array read below, which has no bounds check of its own.
    if (t < 0 || t >= static_cast<int>(kTypeCount)) return;
    if (GameUtil::GetElapsedSeconds() < nextEffectSoundTime[static_cast<size_t>(t)]) return;
    const SkillEffectInfo* info = FindSkillEffectInfo(type);
    if (!info) return;
    PlayEffectSoundAt(type, *info, RandomIndex(info->effectSounds.size()));
}

// Expects a type already checked against kTypeCount, because it indexes the pools directly.
void SoundController::PlayEffectSoundAt(EffectSoundType type, const SkillEffectInfo& info, int index) {
    if (index < 0 || index >= static_cast<int>(info.effectSounds.size())) return;
    const Ref<AudioSource>& original = info.effectSounds[static_cast<size_t>(index)];
    if (!original) return;
    // The pools are indexed by type, then by sound, then by copy. They are sized once, at the
    // first effect played, from the same entries that FindSkillEffectInfo returns; a type without
    // an entry keeps no lists, and the range check below ends the call for it.
    if (effectSoundPools.empty()) {
        effectSoundPools.resize(kTypeCount);
        for (size_t t = 0; t < kTypeCount; ++t)
            if (const SkillEffectInfo* first = FindSkillEffectInfo(static_cast<EffectSoundType>(t)))
                effectSoundPools[t].resize(first->effectSounds.size());
    }
    std::vector<std::vector<Ref<AudioSource>>>& lists = effectSoundPools[static_cast<size_t>(type)];
    if (index >= static_cast<int>(lists.size())) return;
    std::vector<Ref<AudioSource>>& list = lists[static_cast<size_t>(index)];
    for (const Ref<AudioSource>& copy : list)
        if (copy && !copy->isPlaying()) {
            copy->Play();
            return;
        }
    // The test runs before adding, so a list grows to five copies at most.
    if (list.size() > 4) return;
    AudioSource* copy = MakeCopy(*original);
    if (!copy) return;
    copy->Play();
    list.emplace_back(copy);
    nextEffectSoundTime[static_cast<size_t>(type)] = GameUtil::GetElapsedSeconds() + 0.15;
}

void SoundController::OnAudioConfigurationChanged(bool) {
    SetBGMOption(OptionSettings::bgSoundValue);
    SetEffectOption(OptionSettings::effectSoundValue);
    if (bgmPlayers[0]) bgmPlayers[0]->Play();
}

void SoundController::Awake() {
    instance() = this;
    if (engine::AudioSystem* audio = scene() ? scene()->GetService<engine::AudioSystem>() : nullptr) {
        // The listener holds a Ref and tests it on each call, so it does nothing once the Ref is
        // empty.
        Ref<SoundController> self(this);
        configurationListener = audio->AddConfigurationChangedListener([self](bool changed) {
            if (self) self->OnAudioConfigurationChanged(changed);
        });
    }
}

void SoundController::Start() { PlayBGM(MapBGMType::title, false); }

void SoundController::Update() {
    const float dt = engine::Time::deltaTime();
    trackTimeLeft -= dt;
    // Runs before the fade step because it may swap the players and restart the fade time; the
    // step below then works on the new pair.
    if (trackTimeLeft <= 0) PlayBGM(currentBGMType, false);
    if (!isCrossFading) return;
    crossFadeTime += dt;
    const float f = std::clamp(crossFadeTime, 0.0f, 1.0f);
    AudioSource* in = incoming();
    AudioSource* out = outgoing();
    if (in) in->volume = f;
    if (out) out->volume = 1 - f;
    // The fade time is compared before it is clamped, so the fade ends on the first frame past one
    // second. Stopping the outgoing player here leaves it free for the next track.
    if (crossFadeTime > CrossFadeSeconds) {
        crossFadeTime = 0;
        isCrossFading = false;
        if (out) out->Stop();
        if (in) in->volume = 1;
    }
}

void SoundController::OnDestroy() {
    if (configurationListener != 0)
        if (engine::AudioSystem* audio = scene() ? scene()->GetService<engine::AudioSystem>() : nullptr)
            audio->RemoveConfigurationChangedListener(configurationListener);
    // Clears the shared instance only if it is still this one, so a controller registered later is
    // not dropped.
    if (instance().get() == this) instance() = nullptr;
}

namespace {

AudioSource* Template(engine::GameObject* parent, const std::string& name, const std::string& clip, const char* group) {
    engine::GameObject* go = parent->scene()->CreateGameObject(name, parent->transform());
    auto* source = go->AddComponent<AudioSource>();
    source->outputAudioMixerGroup = group;
    // The music players pass an empty name, since CrossFadeTo gives them their clips.
    if (!clip.empty()) source->SetClip(clip);
    return source;
}

}  // namespace

SoundController* SoundController::Create(engine::GameObject* parent, std::vector<BGMGroupInfo> groups) {
    engine::GameObject* root = parent->scene()->CreateGameObject("SoundController", parent->transform());
    // The root stays inactive until the groups, players and templates are all set, and is
    // activated as the last step.
    root->SetActive(false);
    auto* sound = root->AddComponent<SoundController>();
    sound->bgmGroupInfos = std::move(groups);
    for (size_t i = 0; i < 2; ++i) sound->bgmPlayers[i] = Template(root, "BGMPlayer" + std::to_string(i), "", "bgm");
    engine::GameObject* templates = parent->scene()->CreateGameObject("Templates", root->transform());
    sound->originalClickSound = Template(templates, "Click", "sounds/click", "effect");
    sound->originalTypingSound = Template(templates, "Typing", "sounds/typing", "effect");
    sound->originalTypingEndSound = Template(templates, "TypingEnd", "sounds/typing_end", "effect");
    sound->originalCardOpenSound = Template(templates, "CardOpen", "sounds/card_open", "effect");
    for (int i = 0; i < 2; ++i)
        sound->originalGetGoldEffectSounds.emplace_back(
            Template(templates, "Gold" + std::to_string(i), "sounds/gold_" + std::to_string(i), "effect"));
    // A type missing from this table has no entry, so PlayEffectSound returns silently for it.
    // Each type has one sound here, so the random pick is index 0.
    const std::pair<EffectSoundType, const char*> effects[] = {{EffectSoundType::hitDefault, "sounds/hit"},
                                                               {EffectSoundType::cast, "sounds/cast"},
                                                               {EffectSoundType::bash, "sounds/bash"},
                                                               {EffectSoundType::hitDivision, "sounds/hit_division"},
                                                               {EffectSoundType::hitElect, "sounds/hit_elect"},
                                                               {EffectSoundType::hitFire, "sounds/hit_fire"},
                                                               {EffectSoundType::ice, "sounds/ice"},
                                                               {EffectSoundType::heal, "sounds/heal"}};
    for (const auto& [type, clip] : effects) {
        SkillEffectInfo info;
        info.skillEffectType = type;
        info.effectSounds.emplace_back(Template(templates, clip, clip, "effect"));
        sound->skillEffectInfos.push_back(std::move(info));
    }
    root->SetActive(true);
    return sound;
}

}  // namespace game
