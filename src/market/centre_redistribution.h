#pragma once

void RedistributeCentres();
