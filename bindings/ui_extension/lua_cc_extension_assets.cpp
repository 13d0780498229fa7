// The extension classes of module "cc": the bindings of the asset managers,
// their events and the manifest.
#include "extension/AssetsManager.h"

#include "bindings/ui_extension/lua_cc_extension_module.h"

namespace {
using cc::extension::AssetsManager;
using cc::extension::AssetsManagerEx;
using cc::extension::EventAssetsManagerEx;
using cc::extension::Manifest;
}  // namespace

// ---------------------------------------------------------------- cc.AssetsManagerEx

BIND(AssetsManagerEx, getState, Member, F<&AssetsManagerEx::getState>)
BIND(AssetsManagerEx, checkUpdate, Member, F<&AssetsManagerEx::checkUpdate>)
BIND(AssetsManagerEx, getStoragePath, Member, F<&AssetsManagerEx::getStoragePath>)
BIND(AssetsManagerEx, update, Member, F<&AssetsManagerEx::update>)
BIND(AssetsManagerEx, getLocalManifest, Member, F<&AssetsManagerEx::getLocalManifest>)
BIND(AssetsManagerEx, getRemoteManifest, Member, F<&AssetsManagerEx::getRemoteManifest>)
BIND(AssetsManagerEx, downloadFailedAssets, Member, F<&AssetsManagerEx::downloadFailedAssets>)
BIND(AssetsManagerEx, create, Static, F<&AssetsManagerEx::create>)

// ---------------------------------------------------------------- cc.AssetsManager

// "new" takes up to three strings, the constructor's URLs and storage path.
BIND_NEW(AssetsManager, New<>, New<const char*>, New<const char*, const char*>,
         New<const char*, const char*, const char*>)
BIND(AssetsManager, setStoragePath, Member, F<&AssetsManager::setStoragePath>)
BIND(AssetsManager, setPackageUrl, Member, F<&AssetsManager::setPackageUrl>)
BIND(AssetsManager, checkUpdate, Member, F<&AssetsManager::checkUpdate>)
BIND(AssetsManager, getStoragePath, Member, F<&AssetsManager::getStoragePath>)
BIND(AssetsManager, update, Member, F<sig<void()>(&AssetsManager::update)>)
BIND(AssetsManager, setConnectionTimeout, Member, F<&AssetsManager::setConnectionTimeout>)
BIND(AssetsManager, setVersionFileUrl, Member, F<&AssetsManager::setVersionFileUrl>)
BIND(AssetsManager, getPackageUrl, Member, F<&AssetsManager::getPackageUrl>)
BIND(AssetsManager, getConnectionTimeout, Member, F<&AssetsManager::getConnectionTimeout>)
BIND(AssetsManager, getVersion, Member, F<&AssetsManager::getVersion>)
BIND(AssetsManager, getVersionFileUrl, Member, F<&AssetsManager::getVersionFileUrl>)
BIND(AssetsManager, deleteVersion, Member, F<&AssetsManager::deleteVersion>)
BIND(AssetsManager, create, Static, F<&AssetsManager::create>)

// ---------------------------------------------------------------- cc.Manifest

BIND(Manifest, getManifestFileUrl, Member, F<&Manifest::getManifestFileUrl>)
BIND(Manifest, isVersionLoaded, Member, F<&Manifest::isVersionLoaded>)
BIND(Manifest, isLoaded, Member, F<&Manifest::isLoaded>)
BIND(Manifest, getPackageUrl, Member, F<&Manifest::getPackageUrl>)
BIND(Manifest, getVersion, Member, F<&Manifest::getVersion>)
BIND(Manifest, getVersionFileUrl, Member, F<&Manifest::getVersionFileUrl>)

// ---------------------------------------------------------------- cc.EventAssetsManagerEx

BIND(EventAssetsManagerEx, getAssetsManagerEx, Member, F<&EventAssetsManagerEx::getAssetsManagerEx>)
BIND(EventAssetsManagerEx, getAssetId, Member, F<&EventAssetsManagerEx::getAssetId>)
BIND(EventAssetsManagerEx, getCURLECode, Member, F<&EventAssetsManagerEx::getCURLECode>)
BIND(EventAssetsManagerEx, getMessage, Member, F<&EventAssetsManagerEx::getMessage>)
BIND(EventAssetsManagerEx, getCURLMCode, Member, F<&EventAssetsManagerEx::getCURLMCode>)
BIND(EventAssetsManagerEx, getPercentByFile, Member, F<&EventAssetsManagerEx::getPercentByFile>)
BIND(EventAssetsManagerEx, getEventCode, Member, F<&EventAssetsManagerEx::getEventCode>)
BIND(EventAssetsManagerEx, getPercent, Member, F<&EventAssetsManagerEx::getPercent>)
