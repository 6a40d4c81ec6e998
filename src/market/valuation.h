#pragma once

void RankByMoney(bool afterTurn);
void RankBySp(bool afterTurn);
