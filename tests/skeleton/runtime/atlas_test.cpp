/*
 * Tests the text atlas reader, the loader that turns atlas regions into attachments, and the
 * texture cache that supplies page images. The fixture writes two PNGs into a temporary directory,
 * and each test parses atlas text against that directory so page textures load through the shared
 * cache. Tests that allocate check with an allocation counter that every parse, success or
 * failure, gives back all its memory. Texture lifetimes are checked through reference counts: a
 * loaded page holds one reference on top of the cache's. TearDown empties the cache of unused
 * textures, so no test sees another's textures.
 */
#include "skeleton/Atlas.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Ref.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

#include "skeleton/AtlasAttachmentLoader.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"

#include "support.h"

using namespace skeleton;

namespace {

struct SkeletonAtlas : ::testing::Test {
    sktest::TempDir dir;
    // Sizes differ per page so texture coordinates can be checked: 256 by 128 for the first page,
    // 16 by 8 for the second.
    void SetUp() override {
        sktest::writePng(dir.file("page.png"), 256, 128);
        sktest::writePng(dir.file("second.png"), 16, 8);
    }
    // Textures are only released from the singleton cache here, after disposeAtlas has dropped the
    // pages' references.
    void TearDown() override { cc::TextureCache::getInstance()->removeUnusedTextures(); }
    Atlas* parse(const std::string& text) {
        // The length is passed explicitly, so the reader must stop at the end of the text and
        // never rely on a terminator.
        return createAtlas(text.data(), static_cast<int>(text.size()), dir.path().c_str(), nullptr);
    }
};

// Two pages separated by blank lines. The first region has splits but no pads, and the second has
// both. One line ends in a carriage return and line feed. The second page carries a size line the
// image later overrides. The text stops mid-line, so the final value must be read up to the length
// limit.
const char* kRegions =
    "page.png\n"
    "format: RGBA8888\n"
    "filter: MipMap,Nearest\n"
    "repeat: x\n"
    "turned\n"
    "  rotate: true\n"
    "  xy: 10, 20\n"
    "  size: 30, 40\n"
    "  split: 1, 2, 3, 4\n"
    "  orig: 50, 60\r\n"
    "  offset: 5, 6\n"
    "  index: 7\n"
    "padded\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 8, 8\n"
    "  split: 1, 1, 1, 1\n"
    "  pad: 2, 2, 2, 2\n"
    "  orig: 9, 9\n"
    "  offset: 0, 1\n"
    "  index: -1\n"
    "\n\n"
    "second.png\n"
    "size: 999,999\n"
    "format: Alpha\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "tiny\n"
    "  rotate: false\n"
    "  xy: 8, 4\n"
    "  size: 8, 4\n"
    "  orig: 8, 4\n"
    "  offset: 0, 0\n"
    "  index: -1";  // no final line feed, no terminator

// One parse is checked from page headers through every region field. The test then confirms that
// disposal returns the texture reference and all memory.
TEST_F(SkeletonAtlas, PagesAndRegions) {
    sktest::AllocationCounter counter;
    Atlas* atlas = parse(kRegions);
    ASSERT_NE(atlas, nullptr);
    AtlasPage* page = atlas->pages;
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->name, "page.png");
    EXPECT_EQ(page->format, ATLAS_RGBA8888);
    EXPECT_EQ(page->minFilter, 6);  // "MipMap" is a prefix of the last filter name
    EXPECT_EQ(page->magFilter, ATLAS_NEAREST);
    EXPECT_EQ(page->uWrap, 2);
    EXPECT_EQ(page->vWrap, 1);
    EXPECT_EQ(page->width, 256);  // from the image, without a size line
    EXPECT_EQ(page->height, 128);
    auto* texture = static_cast<cc::Texture2D*>(page->rendererObject);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 2u);  // the cache and the page

    // Pages form a singly linked list in file order, ending in null.
    AtlasPage* second = page->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->width, 16);  // the size line is overridden by the image
    EXPECT_EQ(second->height, 8);
    EXPECT_EQ(second->format, ATLAS_ALPHA);
    EXPECT_EQ(second->uWrap, 0);
    EXPECT_EQ(second->vWrap, 0);
    EXPECT_EQ(second->next, nullptr);

    // Rotated region: the packed size 30 by 40 is swapped on the page, so u2 = (10 + 40) / 256 =
    // 50 / 256 and v2 = (20 + 30) / 128 = 50 / 128.
    AtlasRegion* turned = findRegion(atlas, "turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotate);
    EXPECT_FLOAT_EQ(turned->u, 10 / 256.f);
    EXPECT_FLOAT_EQ(turned->v, 20 / 128.f);
    EXPECT_FLOAT_EQ(turned->u2, 50 / 256.f);
    EXPECT_FLOAT_EQ(turned->v2, 50 / 128.f);
    ASSERT_NE(turned->splits, nullptr);
    EXPECT_EQ(turned->splits[3], 4);
    // With no pad line, pads stays null instead of holding zeros.
    EXPECT_EQ(turned->pads, nullptr);
    // That orig line ends in a carriage return, and the exact values show the carriage return does
    // not spoil the number.
    EXPECT_EQ(turned->originalWidth, 50);  // read from the line after the splits
    EXPECT_EQ(turned->originalHeight, 60);
    EXPECT_EQ(turned->offsetX, 5);
    EXPECT_EQ(turned->offsetY, 6);
    EXPECT_EQ(turned->index, 7);
    EXPECT_EQ(turned->page, page);

    AtlasRegion* padded = findRegion(atlas, "padded");
    ASSERT_NE(padded, nullptr);
    ASSERT_NE(padded->pads, nullptr);
    EXPECT_EQ(padded->pads[0], 2);
    EXPECT_EQ(padded->originalWidth, 9);
    EXPECT_EQ(padded->offsetY, 1);

    // On the 16 by 8 page, xy 8, 4 and size 8, 4 give u = 8 / 16 = 0.5 and v2 = (4 + 4) / 8 = 1.
    AtlasRegion* tiny = findRegion(atlas, "tiny");
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->page, second);
    EXPECT_FLOAT_EQ(tiny->u, 0.5f);
    EXPECT_FLOAT_EQ(tiny->v2, 1.f);
    EXPECT_EQ(tiny->index, -1);
    // Region lookup compares names case-sensitively.
    EXPECT_EQ(findRegion(atlas, "Tiny"), nullptr);

    disposeAtlas(atlas);
    // Only the cache's reference remains. TearDown's removeUnusedTextures then drops it.
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(counter.live(), 0);
}

// Each text stops one required field short, or names an image that does not exist. Every case must
// return null with nothing left allocated.
TEST_F(SkeletonAtlas, MalformedTextFailsAndReleasesEverything) {
    const std::string header = "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    const std::string cases[] = {
        "page.png\n",                                               // no format
        "page.png\nformat RGBA8888\n",                              // no ':'
        "page.png\nformat: RGBA8888\n",                             // no filter
        "page.png\nformat: RGBA8888\nfilter: Linear,Linear\n",      // no repeat
        header + "r\n",                                             // no rotate
        header + "r\n rotate: false\n xy: 1\n",                     // one value for xy
        header + "r\n rotate: false\n xy: 1, 2\n size: 1, 2, 3\n",  // three for size
        header + "r\n rotate: false\n xy: 1, 2\n size: 1, 2\n",     // no orig
        header + "r\n rotate: false\n xy: 1, 2\n size: 1, 2\n split: 1,2,3,4\n",
        header + "r\n rotate: false\n xy: 1, 2\n size: 1, 2\n orig: 1, 2\n offset: 0, 0\n",  // no index
        "missing.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n",              // image absent
    };
    // The counter starts after the cases are built, so it measures only the parser's own
    // allocations.
    sktest::AllocationCounter counter;
    for (const std::string& text : cases) {
        EXPECT_EQ(parse(text), nullptr) << text;
        EXPECT_EQ(counter.live(), 0) << text;
    }
    // The page texture loaded before the failure was released again.
    cc::Texture2D* texture = cc::TextureCache::getInstance()->getTextureForKey(dir.file("page.png"));
    ASSERT_NE(texture, nullptr);
    // Cases built on the header loaded page.png before failing. A count of 1 means each failed
    // parse released its page texture.
    EXPECT_EQ(texture->getReferenceCount(), 1u);
}

// The image path is the atlas directory joined with the page name, whether the directory comes
// from the atlas file's path or is passed in.
TEST_F(SkeletonAtlas, ImagePathsFollowTheAtlasDirectory) {
    dir.write("a.atlas", "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");
    Atlas* atlas = createAtlasFromFile(dir.file("a.atlas").c_str(), nullptr);
    ASSERT_NE(atlas, nullptr);
    auto* texture = static_cast<cc::Texture2D*>(atlas->pages->rendererObject);
    EXPECT_EQ(texture->getFileName(), dir.file("page.png"));
    disposeAtlas(atlas);

    // A directory with a trailing slash gets no second one; an empty one adds none.
    std::string text = "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // A directory given with a trailing slash must produce the same file name as one without.
    atlas = createAtlas(text.data(), static_cast<int>(text.size()), (dir.path() + "/").c_str(), nullptr);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(static_cast<cc::Texture2D*>(atlas->pages->rendererObject)->getFileName(), dir.file("page.png"));
    disposeAtlas(atlas);

    // A missing atlas file makes createAtlasFromFile return null.
    EXPECT_EQ(createAtlasFromFile(dir.file("absent.atlas").c_str(), nullptr), nullptr);
}

// The loader resolves each attachment's path against the atlas regions. It copies region geometry
// into the attachment and reports lookup failures through the loader's two error strings.
TEST_F(SkeletonAtlas, LoaderBindsAttachmentsToRegions) {
    sktest::AllocationCounter counter;
    Atlas* atlas = parse(kRegions);
    ASSERT_NE(atlas, nullptr);
    AtlasAttachmentLoader* loader = AtlasAttachmentLoader_create(atlas);

    auto* region = static_cast<RegionAttachment*>(
        AttachmentLoader_createAttachment(loader, nullptr, ATTACHMENT_REGION, "r", "turned"));
    ASSERT_NE(region, nullptr);
    // The attachment's renderer object is the atlas region itself, not the page texture.
    EXPECT_EQ(region->rendererObject, findRegion(atlas, "turned"));
    EXPECT_EQ(region->regionOriginalWidth, 50);
    // regionWidth is the unrotated packed width from the size line (30), and regionOriginalWidth
    // comes from orig (50).
    EXPECT_EQ(region->regionWidth, 30);
    EXPECT_EQ(region->regionOffsetX, 5);
    // Rotated: the upper-left corner takes (u, v2), the bottom-left (u2, v2).
    EXPECT_FLOAT_EQ(region->uvs[REGION_ULX], 10 / 256.f);
    EXPECT_FLOAT_EQ(region->uvs[REGION_ULY], 50 / 128.f);
    EXPECT_FLOAT_EQ(region->uvs[REGION_BLX], 50 / 256.f);
    EXPECT_FLOAT_EQ(region->uvs[REGION_BLY], 50 / 128.f);
    Attachment_dispose(region);

    auto* mesh = static_cast<MeshAttachment*>(
        AttachmentLoader_createAttachment(loader, nullptr, ATTACHMENT_MESH, "m", "tiny"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(mesh->regionU, 0.5f);
    EXPECT_FLOAT_EQ(mesh->regionV2, 1.f);
    EXPECT_EQ(mesh->regionRotate, 0);
    Attachment_dispose(mesh);

    // Bounding boxes need no region, so a null path still produces an attachment.
    Attachment* box = AttachmentLoader_createAttachment(loader, nullptr, ATTACHMENT_BOUNDING_BOX, "b", nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, ATTACHMENT_BOUNDING_BOX);
    Attachment_dispose(box);

    // A missing region fails the call. The message is split into a fixed prefix and the path that
    // was looked up.
    EXPECT_EQ(AttachmentLoader_createAttachment(loader, nullptr, ATTACHMENT_SKINNED_MESH, "s", "nope"), nullptr);
    EXPECT_STREQ(loader->error1, "Region not found: ");
    EXPECT_STREQ(loader->error2, "nope");
    // An out-of-range type value is reported in decimal in error2.
    EXPECT_EQ(AttachmentLoader_createAttachment(loader, nullptr, static_cast<AttachmentType>(9), "x", "tiny"), nullptr);
    EXPECT_STREQ(loader->error1, "Unknown attachment type: ");
    EXPECT_STREQ(loader->error2, "9");

    AttachmentLoader_dispose(loader);
    disposeAtlas(atlas);
    // A zero count shows the loader and the atlas release everything they allocated, including the
    // error strings.
    EXPECT_EQ(counter.live(), 0);
}

}  // namespace

// The cache decodes PNG headers for size, returns one texture per path, rejects unreadable files,
// and frees textures only when nothing else holds them.
TEST(SkeletonTextureCache, DecodesPngSizeAndManagesReferences) {
    sktest::TempDir dir;
    sktest::writePng(dir.file("img.png"), 33, 17);
    dir.write("bad.png", "not a png at all");
    cc::TextureCache* cache = cc::TextureCache::getInstance();
    // Counts are compared against this baseline, because the cache is a process-wide singleton
    // that other tests also use.
    size_t before = cache->getTextureCount();

    cc::Texture2D* texture = cache->addImage(dir.file("img.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 33);
    EXPECT_EQ(texture->getPixelsHigh(), 17);
    EXPECT_EQ(texture->getContentSize().width, 33.f);
    EXPECT_EQ(texture->getPixelFormat(), cc::Texture2D::PixelFormat::RGBA8888);
    // A second add of the same path returns the cached object and creates no new texture.
    EXPECT_EQ(cache->addImage(dir.file("img.png")), texture);  // cached
    EXPECT_EQ(cache->getTextureCount(), before + 1);

    // Content that is not a PNG, a missing file and an empty path all return null and add nothing
    // to the cache.
    EXPECT_EQ(cache->addImage(dir.file("bad.png")), nullptr);
    EXPECT_EQ(cache->addImage(dir.file("none.png")), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);

    texture->retain();
    // The extra retain makes the texture count as used, so the cache keeps it.
    cache->removeUnusedTextures();  // still used
    EXPECT_EQ(cache->getTextureForKey(dir.file("img.png")), texture);
    texture->release();
    int live = cc::ref_live_count();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(dir.file("img.png")), nullptr);
    // After the release, the cache held the only reference, and removing it destroyed the object,
    // so the live Ref count drops by one.
    EXPECT_EQ(cc::ref_live_count(), live - 1);

    cc::Texture2D* again = cache->addImage(dir.file("img.png"));
    ASSERT_NE(again, nullptr);
    cache->removeTexture(again);
    // Removing a null texture is accepted and changes nothing.
    cache->removeTexture(nullptr);
    EXPECT_EQ(cache->getTextureCount(), before);
}
