/*
 * Copies the saved coin total into the text once, with no later refresh.
 */
#include "src/ui/wdg_coin_info.h"

#include <string>

#include "src/config/conf_db.h"

void Wdg_CoinInfo::Start() {
  if (coinCount) coinCount->text = std::to_string(ConfDB::stat.total_coins);
}
