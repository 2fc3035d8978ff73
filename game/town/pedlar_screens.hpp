#pragma once

namespace game {

class Pedlar;
struct DialogueRequest;

// What a pedlar asks of the screens, answered on their side (game/town/ui/pedlar_screens.cpp and the NPC shop).
// The pedlar's dialogue with its portrait, the idle sprites animated over the pedlar's idle time.
void OpenPedlarDialogue(Pedlar& pedlar, DialogueRequest request);
// The NPC shop window on the pedlar's goods.
void OpenPedlarShopWindow(Pedlar& pedlar);
// The pedlar is going: a shop window open on it says so and closes.
void DespawnPedlarShopWindow(Pedlar& pedlar);

}  // namespace game
