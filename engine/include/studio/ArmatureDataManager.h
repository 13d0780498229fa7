// The process-wide store of armature, animation and texture data, filled from
// armature files (see docs/editor-files.md) or by hand.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/Map.h"
#include "base/Ref.h"
#include "studio/ArmatureData.h"

namespace studio {

typedef void (cc::Ref::*SEL_SCHEDULE)(float);

class ArmatureDataManager : public cc::Ref {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();
    virtual bool init();

    // The configFilePath records which file the data came from, so that
    // removeArmatureFileInfo can take it away again. Null data is refused.
    void addArmatureData(const std::string& id, ArmatureData* armatureData, const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& id);
    void removeArmatureData(const std::string& id);
    void addAnimationData(const std::string& id, AnimationData* animationData, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id);
    void removeAnimationData(const std::string& id);
    void addTextureData(const std::string& id, TextureData* textureData, const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& id);
    void removeTextureData(const std::string& id);

    // Reads an armature file; the sprite sheets it names are loaded too (auto
    // loading). A file that cannot be read leaves the store unchanged and logs
    // one line naming the file and the field.
    void addArmatureFileInfo(const std::string& configFilePath);
    // Reads an armature file and loads the one sprite sheet given.
    void addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    // The same on the next scheduler tick; then calls (target->*selector)(1)
    // with the fraction loaded. The target is held until then.
    void addArmatureFileInfoAsync(const std::string& configFilePath, cc::Ref* target, SEL_SCHEDULE selector);
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, cc::Ref* target, SEL_SCHEDULE selector);
    // Removes every record read from that file.
    void removeArmatureFileInfo(const std::string& configFilePath);
    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath = "");
    bool isAutoLoadSpriteFile() const { return _autoLoadSpriteFile; }

    const cc::Map<std::string, ArmatureData*>& getArmatureDatas() const { return _armarureDatas; }
    const cc::Map<std::string, AnimationData*>& getAnimationDatas() const { return _animationDatas; }
    const cc::Map<std::string, TextureData*>& getTextureDatas() const { return _textureDatas; }

    // Whether a file was read successfully (and not removed since).
    bool hasFileInfo(const std::string& configFilePath) const { return _files.count(configFilePath) != 0; }

protected:
    ArmatureDataManager() = default;
    ~ArmatureDataManager() override;
    struct FileRecord {
        std::vector<std::string> armatures, animations, textures, plists;
    };
    bool loadFile(const std::string& configFilePath, bool autoLoadSprites);
    struct Pending {
        std::string image, plist, config;
        cc::Ref* target;
        SEL_SCHEDULE selector;
    };
    void runPending(float);

    cc::Map<std::string, ArmatureData*> _armarureDatas;
    cc::Map<std::string, AnimationData*> _animationDatas;
    cc::Map<std::string, TextureData*> _textureDatas;
    std::map<std::string, FileRecord> _files;
    std::vector<Pending> _pending;
    bool _autoLoadSpriteFile = false;
};

}  // namespace studio
