// Both kinds of tile layer take the same fields from a layer and map info:
// one typed test over the two.
#include <gtest/gtest.h>

#include <string>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "tilemap/ExperimentalTMX.h"
#include "tilemap/TMX.h"

namespace {

// Gathers the two layer types under short names for the typed test list.
struct Kind {
    using Plain = cc::TMXLayer;
    using Experimental = cc::experimental::TMXLayer;
};

// Gives, for each layer type, the prefix its refusal messages carry, so one test body can check
// the log lines of either type.
template <class Layer>
const char* whoOf();
template <>
const char* whoOf<cc::TMXLayer>() {
    return "TMXLayer::initWithTilesetInfo";
}
template <>
const char* whoOf<cc::experimental::TMXLayer>() {
    return "ccexp TMXLayer";
}

// A 3x2 map of 16x8 isometric tiles, one layer with an offset, hidden, with a property.
const char* kMap =
    "<?xml version=\"1.0\"?>\n"
    "<map version=\"1.0\" orientation=\"isometric\" width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"8\">\n"
    " <layer name=\"deck\" width=\"3\" height=\"2\" visible=\"0\" offsetx=\"5\" offsety=\"7\">\n"
    "  <properties><property name=\"depth\" value=\"2\"/></properties>\n"
    "  <data encoding=\"csv\">0,0,0,\n0,0,0</data>\n"
    " </layer>\n"
    "</map>\n";

// SetUp parses the map for every test and retains the info so that it survives the pool clear in
// TearDown, which releases it first. The log is cleared at both ends so a test sees only its own
// lines.
template <class Layer>
class LayerInit : public ::testing::Test {
protected:
    void SetUp() override {
        info = cc::TMXMapInfo::createWithXML(kMap, "");
        ASSERT_NE(info, nullptr);
        info->retain();
        cc::LogSink::getInstance()->clear();
    }
    void TearDown() override {
        if (info) info->release();
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
        cc::LogSink::getInstance()->clear();
    }
    // Matches a whole logged line, so a message with extra text does not count.
    bool logged(const std::string& line) const {
        for (const auto& l : cc::LogSink::getInstance()->lines())
            if (l == line) return true;
        return false;
    }
    cc::TMXMapInfo* info = nullptr;
};

using Kinds = ::testing::Types<Kind::Plain, Kind::Experimental>;
// Every test below runs once with each layer type.
TYPED_TEST_SUITE(LayerInit, Kinds);

TYPED_TEST(LayerInit, TakesNameSizesPropertiesVisibilityAndOffset) {
    cc::TMXLayerInfo* layerInfo = this->info->getLayers().at(0);
    // No tileset is passed, so getTileSet is expected to stay null.
    auto* layer = TypeParam::create(nullptr, layerInfo, this->info);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLayerName(), "deck");
    EXPECT_EQ(layer->getName(), "deck");
    EXPECT_EQ(layer->getLayerSize(), cc::Size(3, 2));
    EXPECT_EQ(layer->getMapTileSize(), cc::Size(16, 8));
    EXPECT_EQ(layer->getLayerOrientation(), int(cc::TMXOrientationIso));
    EXPECT_EQ(layer->getProperty("depth").asString(), "2");
    EXPECT_FALSE(layer->isVisible());
    // The map's y offset is negated: offsety 7 becomes a position y of -7, while the x offset of 5
    // is kept.
    EXPECT_EQ(layer->getPosition(), cc::Vec2(5, -7));
    EXPECT_EQ(layer->getTileSet(), nullptr);
}

TYPED_TEST(LayerInit, RefusesMissingInfosAndEmptiesAnUnusableSize) {
    const std::string who = whoOf<TypeParam>();
    cc::TMXLayerInfo* layerInfo = this->info->getLayers().at(0);
    struct Case {
        cc::TMXLayerInfo* layerInfo;
        cc::TMXMapInfo* mapInfo;
    } refusals[] = {{nullptr, nullptr}, {layerInfo, nullptr}, {nullptr, this->info}};
    for (const auto& c : refusals) {
        cc::LogSink::getInstance()->clear();
        EXPECT_EQ(TypeParam::create(nullptr, c.layerInfo, c.mapInfo), nullptr);
        EXPECT_TRUE(this->logged(who + ": refused, null layer or map info"));
    }
    // A size that is no whole number of tiles gives a layer without tiles.
    layerInfo->_layerSize = cc::Size(-3, 2);
    // A width of -3 is refused as a size, but the layer is still made, with a zero size, so any
    // tile lookup gives gid 0.
    auto* layer = TypeParam::create(nullptr, layerInfo, this->info);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(this->logged(who + ": refused, unusable layer size"));
    EXPECT_EQ(layer->getLayerSize(), cc::Size::ZERO);
    EXPECT_EQ(layer->getTileGIDAt(cc::Vec2(0, 0)), 0u);
}

}  // namespace
