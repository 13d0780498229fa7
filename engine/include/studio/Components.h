// Scene components of editor scene files: named attributes, sound through the
// simple audio engine, a controller hook and a node rendered by its owner.
#pragma once
#include <string>

#include "2d/Component.h"
#include "base/Value.h"

namespace cc {
class Node;
}

namespace studio {

class ComAttribute : public cc::Component {
public:
    static ComAttribute* create();
    static cc::Ref* createInstance();
    bool init() override;

    void setInt(const std::string& key, int value) { _dict[key] = cc::Value(value); }
    void setFloat(const std::string& key, float value) { _dict[key] = cc::Value(value); }
    void setBool(const std::string& key, bool value) { _dict[key] = cc::Value(value); }
    void setString(const std::string& key, const std::string& value) { _dict[key] = cc::Value(value); }
    // The default when the key is absent.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    // Reads an "attributes" file (its "values" object), replacing nothing on
    // failure; false with one log line naming the file and the field.
    bool parse(const std::string& jsonFile);
    const cc::ValueMap& getDict() const { return _dict; }

    ComAttribute() = default;

protected:
    cc::ValueMap _dict;
};

// Music and effects play through the simple audio engine; the component keeps
// the ids of the effects it started.
class ComAudio : public cc::Component {
public:
    static ComAudio* create();
    static cc::Ref* createInstance();
    bool init() override;

    void end();
    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop);
    void playBackgroundMusic(const char* pszFilePath);
    // Plays the component's file with its loop flag.
    void playBackgroundMusic();
    void stopBackgroundMusic(bool bReleaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() { return _effectsVolume; }
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* pszFilePath, bool bLoop);
    unsigned int playEffect(const char* pszFilePath);
    unsigned int playEffect();
    void pauseEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int nSoundId);
    void resumeAllEffects();
    void stopEffect(unsigned int nSoundId);
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);
    void setFile(const char* pszFilePath) { _filePath = pszFilePath ? pszFilePath : ""; }
    const char* getFile() { return _filePath.c_str(); }
    void setLoop(bool bLoop) { _loop = bLoop; }
    bool isLoop() { return _loop; }
    // Effects this component started that still play or are paused.
    size_t getPlayingEffectCount() const;

    ComAudio() = default;

protected:
    std::string _filePath;
    bool _loop = false;
    float _effectsVolume = 1.f;
    unsigned int _nextEffectId = 1;
    // Drops the ids of effects that have ended.
    void forgetEndedEffects();
    cc::ValueMapIntKey _effects;  // id -> paused flag
};

class ComController : public cc::Component {
public:
    static ComController* create();
    static cc::Ref* createInstance();
    ComController();
    bool init() override;
};

// Shows a node as a child of the component's owner while attached.
class ComRender : public cc::Component {
public:
    static ComRender* create();
    // A null node is refused (null result).
    static ComRender* create(cc::Node* node, const char* comName);
    static cc::Ref* createInstance();
    ~ComRender() override;
    void onAdd() override;
    void onRemove() override;
    void setNode(cc::Node* node);
    cc::Node* getNode() { return _render; }

    ComRender() = default;

protected:
    cc::Node* _render = nullptr;  // held
};

}  // namespace studio
