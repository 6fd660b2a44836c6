#pragma once
// A radial progress indicator: shows the part of a sprite swept clockwise
// from 12 o'clock through `percentage` of a full turn, about its centre.

#include "engine/sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    // Takes ownership of `sprite`'s picture; nullptr when sprite is null.
    static ProgressTimer* create(Sprite* sprite);

    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_; }

protected:
    explicit ProgressTimer(Sprite* sprite);
    void draw(DrawList& out, const Affine& toScreen, float opacity) const override;

private:
    Sprite* sprite_;
    float percentage_ = 0.0f;
};

} // namespace engine
