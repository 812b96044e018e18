// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/sticker_list.h"

namespace makedata {

namespace {
// Holds the two tables that the drawing code reads: a theme for each sheet and the emoji and size
// of each sticker. Position is the only key: sheet s (from 0) owns the 28 picks from s * 28 on, so
// both tables must keep the sheets in the same order. RenderStickers turns each pick into a
// picture at the same index, and DrawTabFace takes a sheet's colour from its theme. The short size
// names here keep the long table readable; they stand for the motif's longer side, from 56 to 116
// pixels, and the two smallest also get the thinner border in RenderOne.
constexpr StickerSize XS = StickerSize::kTiny, S = StickerSize::kSmall, M = StickerSize::kMedium,
                      L = StickerSize::kLarge, XL = StickerSize::kHuge;
}  // namespace

// One row for each sheet, in the order of the blocks in kStickerPicks. The last value counts
// places within the sheet, not sticker numbers, so it must stay from 0 to 27: the 6 of Party means
// sticker 7 * 28 + 6 = 202, the party popper, while the 0 of Farm means sticker 28, the cow.
// Moving stickers inside a sheet can therefore change which one this value selects. The colour is
// plain RRGGBB, as Hex takes it; DrawTabFace derives its lighter fill and darker edge from it, so
// one value sets the whole tab.
const std::array<SheetTheme, kSheets> kSheetThemes{{
    {"Animals", 0xF59E3C, 0},
    {"Farm", 0x8CC63F, 0},
    {"Sea", 0x3FA9F5, 0},
    {"Food", 0xF46FA0, 0},
    {"Vehicles", 0xE8484A, 0},
    {"Nature", 0x2DB37A, 0},
    {"Toys", 0x9B6BE0, 0},
    {"Party", 0xFFB020, 6},
}};

// The index is the sticker number, so inserting, removing or swapping entries renumbers stickers:
// kDecorations in the title art picks by number, where 57 is the whale (2 * 28 + 1). Replace an
// entry in place to keep the others still. Too many entries fail to compile, but too few do not:
// the rest would be filled with null pointers. Code points are hex with spaces between. 200D joins
// emoji into one picture, as in the polar bear (bear, joiner, snowflake), and FE0F asks for the
// colour form of a character that may also be shown as text. The name also labels errors from
// RenderOne.
const std::array<StickerPick, kStickers> kStickerPicks{{
    // Animals
    {"dog", "1F436", M}, {"cat", "1F431", M}, {"mouse", "1F42D", XS}, {"hamster", "1F439", S},
    {"bunny", "1F430", S}, {"fox", "1F98A", M}, {"bear", "1F43B", L}, {"panda", "1F43C", L},
    {"koala", "1F428", M}, {"tiger", "1F42F", L}, {"lion", "1F981", L}, {"frog", "1F438", S},
    {"monkey", "1F435", M}, {"polar bear", "1F43B 200D 2744 FE0F", L}, {"elephant", "1F418", XL},
    {"giraffe", "1F992", XL}, {"zebra", "1F993", L}, {"hippo", "1F99B", XL}, {"rhino", "1F98F", XL},
    {"camel", "1F42A", L}, {"kangaroo", "1F998", L}, {"sloth", "1F9A5", M}, {"hedgehog", "1F994", S},
    {"owl", "1F989", M}, {"parrot", "1F99C", S}, {"flamingo", "1F9A9", M}, {"crocodile", "1F40A", L},
    {"butterfly", "1F98B", S},
    // Farm
    {"cow", "1F42E", L}, {"pig", "1F437", M}, {"hen", "1F414", M}, {"rooster", "1F413", M},
    {"chick", "1F424", XS}, {"hatching chick", "1F423", S}, {"horse", "1F434", L}, {"sheep", "1F411", L},
    {"goat", "1F410", M}, {"ram", "1F40F", M}, {"duck", "1F986", S}, {"goose", "1FABF", M},
    {"turkey", "1F983", M}, {"llama", "1F999", L}, {"tractor", "1F69C", L}, {"nest with eggs", "1FABA", S},
    {"bee", "1F41D", XS}, {"ladybird", "1F41E", XS}, {"caterpillar", "1F41B", XS}, {"snail", "1F40C", XS},
    {"milk", "1F95B", S}, {"carrot", "1F955", S}, {"corn", "1F33D", M}, {"wheat", "1F33E", M},
    {"potato", "1F954", S}, {"farmhouse", "1F3E1", XL}, {"farmer", "1F9D1 200D 1F33E", L},
    {"sunflower", "1F33B", L},
    // Sea
    {"spouting whale", "1F433", XL}, {"whale", "1F40B", XL}, {"dolphin", "1F42C", L}, {"fish", "1F41F", S},
    {"tropical fish", "1F420", S}, {"blowfish", "1F421", S}, {"shark", "1F988", XL}, {"octopus", "1F419", M},
    {"squid", "1F991", M}, {"crab", "1F980", S}, {"lobster", "1F99E", M}, {"shrimp", "1F990", XS},
    {"jellyfish", "1FABC", M}, {"seal", "1F9AD", L}, {"otter", "1F9A6", M}, {"turtle", "1F422", M},
    {"penguin", "1F427", M}, {"shell", "1F41A", S}, {"coral", "1FAB8", M}, {"oyster", "1F9AA", S},
    {"sailboat", "26F5", L}, {"anchor", "2693", M}, {"island", "1F3DD FE0F", L}, {"wave", "1F30A", L},
    {"diving mask", "1F93F", S}, {"beach umbrella", "1F3D6 FE0F", L}, {"ring buoy", "1F6DF", M},
    {"surfer", "1F3C4", L},
    // Food
    {"apple", "1F34E", S}, {"pear", "1F350", S}, {"orange", "1F34A", S}, {"lemon", "1F34B", S},
    {"banana", "1F34C", S}, {"watermelon", "1F349", M}, {"grapes", "1F347", S}, {"strawberry", "1F353", XS},
    {"cherries", "1F352", XS}, {"pineapple", "1F34D", M}, {"ice cream", "1F366", M}, {"sandwich", "1F96A", M},
    {"doughnut", "1F369", S}, {"cookie", "1F36A", S}, {"birthday cake", "1F382", L}, {"cake slice", "1F370", S},
    {"cupcake", "1F9C1", S}, {"chocolate", "1F36B", S}, {"sweet", "1F36C", XS}, {"lollipop", "1F36D", S},
    {"juice box", "1F9C3", S}, {"honey", "1F36F", S}, {"pizza", "1F355", M}, {"burger", "1F354", M},
    {"chips", "1F35F", M}, {"pancakes", "1F95E", M}, {"cheese", "1F9C0", S}, {"popcorn", "1F37F", M},
    // Vehicles
    {"car", "1F697", M}, {"taxi", "1F695", M}, {"jeep", "1F699", M}, {"bus", "1F68C", XL},
    {"trolleybus", "1F68E", XL}, {"racing car", "1F3CE FE0F", M}, {"police car", "1F693", M},
    {"ambulance", "1F691", L}, {"fire engine", "1F692", L}, {"minibus", "1F690", L}, {"pickup truck", "1F6FB", M},
    {"lorry", "1F69A", L}, {"traffic light", "1F6A6", M}, {"motorbike", "1F3CD FE0F", M}, {"scooter", "1F6F5", S},
    {"bicycle", "1F6B2", S}, {"kick scooter", "1F6F4", S}, {"skateboard", "1F6F9", XS}, {"steam train", "1F682", L},
    {"train", "1F686", L}, {"fuel pump", "26FD", M}, {"cable car", "1F6A0", M}, {"helicopter", "1F681", L},
    {"aeroplane", "2708 FE0F", XL}, {"rocket", "1F680", L}, {"flying saucer", "1F6F8", M}, {"ship", "1F6A2", XL},
    {"speedboat", "1F6A4", M},
    // Nature
    {"sun", "1F31E", L}, {"sun and cloud", "1F324 FE0F", L}, {"cloud", "2601 FE0F", L},
    {"rain cloud", "1F327 FE0F", L}, {"lightning", "26A1", M}, {"snowflake", "2744 FE0F", M},
    {"snowman", "2603 FE0F", L}, {"rainbow", "1F308", XL}, {"umbrella", "2614", M}, {"wind", "1F32C FE0F", L},
    {"moon", "1F319", M}, {"drop", "1F4A7", XS}, {"planet", "1FA90", L}, {"earth", "1F30D", L},
    {"volcano", "1F30B", XL}, {"mountain", "1F3D4 FE0F", XL}, {"fir tree", "1F332", XL}, {"tree", "1F333", XL},
    {"palm tree", "1F334", XL}, {"cactus", "1F335", L}, {"clover", "1F340", XS}, {"maple leaf", "1F341", S},
    {"mushroom", "1F344", S}, {"tulip", "1F337", S}, {"blossom", "1F338", XS}, {"daisy", "1F33C", XS},
    {"rose", "1F339", S}, {"seedling", "1F331", XS},
    // Toys
    {"teddy bear", "1F9F8", L}, {"yo-yo", "1FA80", S}, {"kite", "1FA81", L}, {"football", "26BD", S},
    {"present", "1F381", M}, {"puzzle", "1F9E9", S}, {"nesting doll", "1FA86", M}, {"dice", "1F3B2", S},
    {"paints", "1F3A8", M}, {"crayon", "1F58D FE0F", S}, {"carousel horse", "1F3A0", L}, {"big wheel", "1F3A1", XL},
    {"circus tent", "1F3AA", XL}, {"magic wand", "1FA84", M}, {"unicorn", "1F984", L}, {"dragon", "1F409", XL},
    {"fairy", "1F9DA", L}, {"princess", "1F478", L}, {"crown", "1F451", M}, {"castle", "1F3F0", XL},
    {"robot", "1F916", M}, {"ghost", "1F47B", M}, {"alien", "1F47D", M}, {"t-rex", "1F996", XL},
    {"dinosaur", "1F995", XL}, {"drum", "1F941", M}, {"guitar", "1F3B8", L}, {"slide", "1F6DD", L},
    // Party
    {"grin", "1F600", M}, {"laugh", "1F606", M}, {"heart eyes", "1F60D", M}, {"cool", "1F60E", M},
    {"party face", "1F973", M}, {"star eyes", "1F929", M}, {"party popper", "1F389", L}, {"confetti ball", "1F38A", L},
    {"ribbon", "1F380", M}, {"mirror ball", "1FAA9", L}, {"note", "1F3B5", S}, {"notes", "1F3B6", M},
    {"trumpet", "1F3BA", L}, {"saxophone", "1F3B7", L}, {"maracas", "1FA87", M}, {"trophy", "1F3C6", L},
    {"medal", "1F947", M}, {"red heart", "2764 FE0F", M}, {"green heart", "1F49A", S}, {"blue heart", "1F499", S},
    {"purple heart", "1F49C", S}, {"pink heart", "1FA77", S}, {"heart with ribbon", "1F49D", M}, {"star", "2B50", M},
    {"sparkles", "2728", S}, {"thumbs up", "1F44D", M}, {"waving hand", "1F44B", M}, {"balloon", "1F388", L},
}};

}  // namespace makedata
