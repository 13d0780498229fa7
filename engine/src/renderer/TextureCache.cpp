/*
 * Keeps one Texture2D per key, usually a resolved full path, and holds one reference on each.
 * addImage reads and decodes a file on the calling thread. addImageAsync reads the bytes at once,
 * decodes them on a worker thread and queues an AsyncJob; collectAsync, scheduled on the Scheduler
 * while jobs remain, turns finished jobs into cached textures and calls their callbacks on a later
 * frame. Lookups and removals accept a key as given or resolved through FileUtils, and the single
 * instance is created by getInstance and released by destroyInstance.
 */
#include "renderer/TextureCache.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"
#include "platform/FileUtils.h"

namespace cc {

namespace {
// The lazily created single instance; destroyInstance releases it and resets this to null.
TextureCache* g_textureCache = nullptr;

// Why a file's bytes could not be had.
const char* unreadableReason(const std::string& fullPath) {
    // Tells a missing file apart from one that exists but returned no bytes.
    return FileUtils::getInstance()->isFileExist(fullPath) ? "cannot be read" : "not found";
}

void logUnloaded(const std::string& path, const std::string& reason) {
    log("TextureCache: cannot load '%s': %s", path.c_str(), reason.c_str());
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_textureCache) g_textureCache = new TextureCache();
    return g_textureCache;
}

void TextureCache::destroyInstance() {
    if (g_textureCache) g_textureCache->release();
    g_textureCache = nullptr;
}

// One asynchronous load: the file's bytes are read on the main thread, the
// image is made there too (engine objects are counted on the main thread) and
// only its decoding runs on the worker.
struct TextureCache::AsyncJob {
    std::string path;  // as asked for, for the log line of a failure
    std::string fullPath;
    std::function<void(Texture2D*)> callback;
    // The frame of the request; collectAsync hands the result back only on a later frame.
    unsigned int requestFrame = 0;
    Image* image = nullptr;  // owned; null when the file could not be read
    std::vector<unsigned char> bytes;
    std::thread worker;
    // Set by the worker with release order after decoded is written, so a reader that sees it with
    // acquire order also sees decoded.
    std::atomic<bool> done{false};
    // Written only by the worker, and read only after done is seen or the thread is joined.
    bool decoded = false;

    // Joins before releasing the image, because a running worker still decodes into it.
    ~AsyncJob() {
        if (worker.joinable()) worker.join();
        if (image) image->release();
    }
};

// Workers are joined and scheduled collection is stopped before the jobs and textures go, so no
// callback runs against a destroyed cache.
TextureCache::~TextureCache() {
    waitForQuit();
    stopCollecting();
    _asyncJobs.clear();
    removeAllTextures();
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    auto job = std::make_shared<AsyncJob>();
    job->callback = callback;
    job->requestFrame = Services::getTotalFrames();
    job->path = path;
    // An empty path or an already cached path gets no image: the job is done at once, and the
    // callback later receives the cached texture or null.
    if (!path.empty()) {
        FileUtils* files = FileUtils::getInstance();
        job->fullPath = files->fullPathForFilename(path);
        if (_textures.find(job->fullPath) == _textures.end()) {
            ssize_t size = 0;
            std::string why;
            unsigned char* data = Image::readFile(job->fullPath, &size, &why);
            if (data) {
                // The bytes are copied into the job so the worker has its own input; readFile's
                // buffer is freed here.
                job->bytes.assign(data, data + size);
                free(data);
                job->image = new Image();
            } else {
                logUnloaded(path, why.empty() ? unreadableReason(job->fullPath) : why);
            }
        }
    }
    if (job->image) {
        AsyncJob* raw = job.get();
        // A raw pointer is captured; the shared_ptr kept in _asyncJobs keeps the job alive, and
        // its destructor joins this thread before the job goes.
        job->worker = std::thread([raw] {
            raw->decoded = raw->image->initWithImageData(raw->bytes.data(), ssize_t(raw->bytes.size()));
            raw->done.store(true, std::memory_order_release);
        });
    } else {
        job->done.store(true, std::memory_order_release);
    }
    _asyncJobs.push_back(job);
    // Collection is scheduled once for all pending jobs; without a scheduler, _collecting stays
    // false and a later request tries again.
    if (!_collecting) {
        Scheduler* scheduler = Services::getScheduler();
        if (scheduler) {
            scheduler->schedule([this](float) { collectAsync(); }, this, 0.f, false, "TextureCache::collectAsync");
            _collecting = true;
        }
    }
}

void TextureCache::collectAsync() {
    unsigned int frame = Services::getTotalFrames();
    // With a fixed time step, a job from an earlier frame is waited for, so results do not arrive
    // at times that depend on decode speed.
    bool wait = Services::getFixedDeltaTime() > 0.f;
    // Take the finished jobs first: a callback may start new loads.
    std::vector<std::shared_ptr<AsyncJob>> finished;
    for (auto it = _asyncJobs.begin(); it != _asyncJobs.end();) {
        AsyncJob& job = **it;
        if (frame > job.requestFrame && wait && job.worker.joinable()) job.worker.join();
        // A job requested in frame 10 is handed back at frame 11 at the earliest, even if it
        // finished sooner.
        if (frame > job.requestFrame && job.done.load(std::memory_order_acquire)) {
            finished.push_back(*it);
            it = _asyncJobs.erase(it);
        } else {
            ++it;
        }
    }
    retain();  // a callback may drop the cache
    for (auto& job : finished) {
        if (job->worker.joinable()) job->worker.join();
        Texture2D* texture = nullptr;
        if (!job->fullPath.empty()) {
            // A texture cached since the request, by any route, takes precedence over the decoded
            // image.
            auto found = _textures.find(job->fullPath);
            if (found != _textures.end())
                texture = found->second;
            else if (job->image && job->decoded)
                texture = addImage(job->image, job->fullPath);
            else if (job->image)
                logUnloaded(job->path, job->image->getLastError());
        }
        // The callback gets a texture held for its duration, or null when the file was missing,
        // unreadable or failed to decode.
        if (texture) texture->retain();
        if (job->callback) job->callback(texture);
        if (texture) texture->release();
    }
    // Unscheduled only once no job is left; a callback that queued a new job keeps collection
    // running.
    if (_asyncJobs.empty()) stopCollecting();
    release();
}

void TextureCache::stopCollecting() {
    if (!_collecting) return;
    _collecting = false;
    if (Scheduler* scheduler = Services::getScheduler()) scheduler->unschedule("TextureCache::collectAsync", this);
}

// Resolves the path the same way the request did and only silences callbacks; the load still
// finishes and its texture is still cached.
void TextureCache::unbindImageAsync(const std::string& path) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    for (auto& job : _asyncJobs)
        if (job->fullPath == fullPath) job->callback = nullptr;
}

void TextureCache::unbindAllImageAsync() {
    for (auto& job : _asyncJobs) job->callback = nullptr;
}

// Blocks until every worker has finished decoding; the jobs stay queued for collection.
void TextureCache::waitForQuit() {
    for (auto& job : _asyncJobs)
        if (job->worker.joinable()) job->worker.join();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    auto found = _textures.find(fullPath);
    // A cached texture is returned without a new reference; the cache keeps the one it holds.
    if (found != _textures.end()) return found->second;

    ssize_t size = 0;
    std::string why;
    unsigned char* bytes = Image::readFile(fullPath, &size, &why);
    if (!bytes) {
        logUnloaded(path, why.empty() ? unreadableReason(fullPath) : why);
        return nullptr;
    }
    auto* texture = new Texture2D();
    std::string reason;
    // Decoding failures come back in reason and are logged against the path as it was asked for.
    bool ok = texture->initWithFileData(bytes, static_cast<size_t>(size), fullPath, &reason);
    free(bytes);
    if (!ok) {
        logUnloaded(path, reason);
        texture->release();
        return nullptr;
    }
    // The cache keeps the reference the new texture was created with.
    _textures[fullPath] = texture;
    return texture;
}

// The key is used as given, without resolving it; an existing entry wins and the image goes
// unused.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    auto found = _textures.find(key);
    if (found != _textures.end()) return found->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = _textures.find(path);
    // Tries the key as given first, which matches entries added by addImage with an Image and key,
    // and then as a resolved full path.
    if (found == _textures.end()) found = _textures.find(FileUtils::getInstance()->fullPathForFilename(path));
    return found == _textures.end() ? nullptr : found->second;
}

bool TextureCache::reloadTexture(const std::string& fileName) {
    if (fileName.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(fileName);
    auto found = _textures.find(fullPath);
    // An uncached file is simply added; a cached one is initialised again in place below, so every
    // holder of the pointer sees the new pixels.
    if (found == _textures.end()) return addImage(fileName) != nullptr;
    ssize_t size = 0;
    std::string why;
    unsigned char* bytes = Image::readFile(fullPath, &size, &why);
    if (!bytes) {
        logUnloaded(fileName, why.empty() ? unreadableReason(fullPath) : why);
        return false;
    }
    std::string reason;
    // A file that fails to decode leaves the texture as it was, since initWithFileData stops
    // before touching it.
    bool ok = found->second->initWithFileData(bytes, static_cast<size_t>(size), fullPath, &reason);
    free(bytes);
    if (!ok) logUnloaded(fileName, reason);
    return ok;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = _textures.find(key);
    if (found == _textures.end()) found = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    if (found == _textures.end()) return;
    // Releases only the cache's reference; other holders keep the texture alive.
    found->second->release();
    _textures.erase(found);
}

std::string TextureCache::getDescription() const {
    char text[64];
    snprintf(text, sizeof text, "<TextureCache | Number of textures = %d>", static_cast<int>(_textures.size()));
    return text;
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    unsigned long long totalBytes = 0;
    char line[1024];
    for (const auto& entry : _textures) {
        Texture2D* t = entry.second;
        unsigned int bpp = t->getBitsPerPixelForFormat();
        // For example, 1024 x 512 at 32 bpp is 1024 * 512 * 32 / 8 = 2097152 bytes, reported as
        // 2048 KB; 64-bit arithmetic keeps large sizes from overflowing.
        unsigned long long bytes = (unsigned long long)t->getPixelsWide() * (unsigned long long)t->getPixelsHigh() *
                                   bpp / 8;
        totalBytes += bytes;
        // getName may upload pending pixels while this report is built.
        snprintf(line, sizeof line, "\"%s\" rc=%u id=%u %d x %d @ %u bpp => %llu KB\n", entry.first.c_str(),
                 t->getReferenceCount(), t->getName(), t->getPixelsWide(), t->getPixelsHigh(), bpp, bytes / 1024);
        info += line;
    }
    snprintf(line, sizeof line, "TextureCache dumpDebugInfo: %d textures, for %llu KB (%.2f MB)\n",
             static_cast<int>(_textures.size()), totalBytes / 1024, double(totalBytes) / (1024.0 * 1024.0));
    info += line;
    return info;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // A linear search by pointer, since the map is keyed by path; only the first entry holding the
    // texture is removed.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is taken to mean that only the cache's own reference remains.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            // erase returns the next iterator, which keeps the loop valid while entries are
            // removed.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Each entry's reference is released before the map is emptied.
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

}  // namespace cc
