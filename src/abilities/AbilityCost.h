// What an ability use costs the player: paid from the coins of the run first and from the wallet
// only for the rest.
#pragma once

class AbilityCost {
public:
    // The run's coins and the wallet together cover `price`.
    static bool Affordable(float price);
    // Takes `price` from the run's coins; a shortfall comes out of the wallet when the wallet can
    // cover it (otherwise the wallet is left as it is) and the run's coins end at 0.
    static void Pay(float price);
};
