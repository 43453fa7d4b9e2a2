#pragma once
// The map item templates (coin, jewel, bullet box, the blocks, the sliding post, the laser
// and the walking ball), their pick-up and contact effects and the mover's floor label,
// registered once by name; and the item factory's list of them.
#include <string>

class ItemFactory;

namespace ItemTemplates {

constexpr const char* Coin = "Item_Coin";
// The coin lying flat, for a view from straight above (the editor's), where the standing
// coin is a thin dash.
constexpr const char* CoinFlat = "Item_CoinFlat";
constexpr const char* Jewel = "Item_Jewel";
constexpr const char* BulletBox = "Item_BulletBox";
constexpr const char* BoxLong = "Item_BoxLong";
constexpr const char* BoxSmall = "Item_BoxSmall";
constexpr const char* BarrelRed = "Item_BarrelRed";
constexpr const char* SpikeStick = "Item_SpikeStick";
constexpr const char* Lazer = "Item_LazerRed";
constexpr const char* WalkBall = "Item_WalkBallA";
constexpr const char* FloorLabel = "Item_FloorLabel";
constexpr const char* FxCoin = "fx_coin_pickup";
constexpr const char* FxJewel = "fx_jewel_pickup";
constexpr const char* FxBullet = "fx_bullet_pickup";
constexpr const char* FxImpact = "fx_item_impact";

// Contact volumes, half sizes across (x) and along (z) the road; the level checks use them.
constexpr float PickupRadius = 0.45f;
constexpr float BoxSmallHalf = 0.5f;
constexpr float BoxLongHalfX = 1.5f, BoxLongHalfZ = 0.5f;
constexpr float BarrelRadius = 0.45f;
constexpr float SpikeHalf = 0.4f;

void Register();
// Fills the factory with one description per item kind (registers the templates first).
void SetupFactory(ItemFactory& factory);
// The same, with the coins lying flat.
void SetupTopViewFactory(ItemFactory& factory);

}  // namespace ItemTemplates
