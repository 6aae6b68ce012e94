/*
 * Keeps a tree of modes in which one at a time is current, and draws each mode's sprites in Z
 * order. Opening, detaching, reattaching and freeing rewrite the same shared pointers: the form's
 * CurMode and sprite pointers, and the compositor's Mode. Owner links decide what is deleted with
 * what, while Parent links decide who gets the role and the result code. The virtual operations
 * pass input on to the assigned events.
 */
#include "shell/mode.h"

#include <algorithm>

#include "shell/abmp_sprite.h"
#include "shell/mode_form.h"
#include "shell/picture_source.h"

TMode::TMode(TMode* owner) : Owner(owner), Parent(owner) {
    ResultCode = -1;
    // The owner must not be null. Screen has to be set before TakeCurrentRole, which uses it to
    // point the compositor here.
    Root = Parent->Root;
    Form = Root->Form;
    Parent->children_.push_back(this);
    Screen = Form->Screen.get();
    TakeCurrentRole();
    State = 65535;
}

void TMode::TakeCurrentRole() {
    Form->CurMode = this;
    Form->HoverSprite = nullptr;
    // The parent's State is saved twice before -1 overwrites it, because ReleaseFormReferences
    // hands back the role without restoring it. ResultCode is reset so that an earlier child's
    // answer is not taken for this one's.
    Parent->SavedState = Parent->State;
    ParentState = Parent->State;
    Parent->State = kStateChildRunning;
    Parent->ResultCode = -1;
    if (Screen) Screen->Mode = this;
}

TMode::TMode(TModeForm* form) : Root(this), Form(form) {
    ResultCode = -1;
    State = 65535;
}

TMode::~TMode() {
    // Children first: a detached child must not hand the current-mode role to a parent
    // that is already half gone.
    while (!children_.empty()) {
        TMode* child = children_.back();
        children_.pop_back();
        child->Owner = nullptr;
        delete child;
    }
    // While the form itself is being destroyed, its pointers no longer matter and are left alone.
    if (Form && !Form->destroying_) {
        for (auto& sprite : Sprites) Form->Forget(sprite.get());
        ReleaseFormReferences();
    }
    if (Owner) std::erase(Owner->children_, this);
}

void TMode::ReleaseFormReferences() {
    if (this == Root || !Form) return;
    // The current mode may also be a descendant: if a mode is freed while its child is current,
    // the role skips both and goes to the freed mode's Parent.
    if (Owns(Form->CurMode)) {
        if (Screen) Screen->Mode = Parent;
        Form->CurMode = Parent;
        Form->HoverSprite = nullptr;
    } else if (Screen && Owns(Screen->Mode)) {
        Screen->Mode = Form->CurMode;
    }
    if (Form->DragSprite && Owns(Form->DragSprite->Mode)) {
        Form->DragSprite = nullptr;
        Form->Dragging = false;
    }
    if (Form->PressSprite && Owns(Form->PressSprite->Mode)) Form->PressSprite = nullptr;
    if (Form->HoverSprite && Owns(Form->HoverSprite->Mode)) Form->HoverSprite = nullptr;
}

bool TMode::Owns(const TMode* mode) const {
    // Climbs the Owner links, so a null mode gives false, and so does a freed one asked of its
    // former owner, since Free cuts the link.
    for (; mode; mode = mode->Owner)
        if (mode == this) return true;
    return false;
}

void TMode::Free() {
    // A second Free would put the same pointer into a second unique_ptr and delete it twice. The
    // root is deleted by the form instead.
    if (freed_ || this == Root) return;
    freed_ = true;
    ReleaseFormReferences();
    if (Owner) {
        // Leaving the owner's list makes the form the single owner. This mode's own children stay
        // in children_ and are deleted with it.
        std::erase(Owner->children_, this);
        Owner = nullptr;
    }
    Form->Bury(std::unique_ptr<TMode>(this));
}

// --- virtual operations: the base behaviour calls the event when assigned ---

void TMode::UpdateFrame(TObject*, int) {}

void TMode::ReturnResult(const TModeResult& result) {
    if (Parent) Parent->ResultCode = result.Code;
    if (OnReturn) OnReturn(this, result);
}

void TMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(Sender, Shift, X, Y);
}

void TMode::MouseDown(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) {
    LastShift = Shift;
    if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
}

void TMode::MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) {
    LastShift = Shift;
    if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
}

void TMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
    if (OnMouseWheelUp) OnMouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
    if (OnMouseWheelDown) OnMouseWheelDown(Sender, Shift, MousePos, Handled);
}

void TMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(Sender, Key, Shift);
}

void TMode::KeyUp(TObject* Sender, int& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(Sender, Key, Shift);
}

void TMode::Click(TModeSprite* Sprite) {
    if (OnClick) OnClick(this, Sprite);
}

void TMode::RightClick(TModeSprite*) {
    if (OnRightClick) OnRightClick(this);
}

void TMode::MiddleClick(TModeSprite*) {
    if (OnMiddleClick) OnMiddleClick(this);
}

// --- pictures and sprites ---

int TMode::LoadImage(const std::string& name, int cols, int rows) {
    if (cols != 0 && rows != 0) return Images.AddSheet(name, cols, rows);
    return Images.AddImage(name);
}

void TMode::SortSprites() {
    // The sort is stable, so among sprites of equal Z a newly placed one is drawn on top.
    // TModeForm::SpriteAtPointer relies on this order too.
    std::stable_sort(Sprites.begin(), Sprites.end(),
                     [](const auto& a, const auto& b) { return a->Z < b->Z; });
}

void TMode::PlaceSprite(TModeSprite* sprite, TABitmap* bitmap, int x, int y, int z, int alpha,
                        bool color_key, bool visible) {
    sprite->Picture = bitmap;
    sprite->NormalPicture = bitmap;
    sprite->Mode = this;
    sprite->X = x;
    sprite->Y = y;
    sprite->SetPicture(bitmap);
    sprite->SetX(x);
    sprite->SetY(y);
    sprite->Z = z;
    sprite->Hittable = true;
    sprite->Screen = Screen;
    sprite->Alpha = alpha;
    sprite->KeyValue = Screen ? Screen->KeyColour : MakePixel(0, 255, 0);
    sprite->ColorKey = color_key;
    sprite->Form = Form;
    sprite->Visible = visible;
    // A sprite already listed must not get a second unique_ptr, which would delete it twice. Only
    // this list is searched, so never pass a sprite that another mode owns.
    const bool present = std::any_of(Sprites.begin(), Sprites.end(),
                                     [sprite](const auto& s) { return s.get() == sprite; });
    if (!present) Sprites.emplace_back(sprite);
    SortSprites();
    if (Screen) Screen->Dirty = true;
}

TModeSprite* TMode::AddSprite(TModeSprite* sprite, int image_index, int x, int y, int z, int alpha,
                              bool color_key, bool visible) {
    PlaceSprite(sprite, Images.Get(image_index), x, y, z, alpha, color_key, visible);
    sprite->ImageIndex = image_index;
    return sprite;
}

TButtonSprite* TMode::AddCellButton(int first, int x, int y, int z, bool color_key, bool visible) {
    // With first 8, the normal, hover, pressed and disabled pictures are 8, 9, 10 and 11.
    auto* button = AddSprite(new TButtonSprite, first, x, y, z, 255, color_key, visible);
    button->HoverPicture = Images.Get(first + 1);
    button->PressedPicture = Images.Get(first + 2);
    button->DisabledPicture = Images.Get(first + 3);
    button->HoverEffect = true;
    return button;
}

TButtonSprite* TMode::AddStripButton(const std::string& name, int x, int y, int z, bool color_key,
                                     bool visible) {
    return AddCellButton(LoadImage(name, 4, 1), x, y, z, color_key, visible);
}

TModeSprite* TMode::AddSpriteBitmap(TABitmap* bitmap, int x, int y, int z, int alpha,
                                    bool color_key, bool visible) {
    auto* sprite = new TModeSprite();
    PlaceSprite(sprite, bitmap, x, y, z, alpha, color_key, visible);
    return sprite;
}

TModeSprite* TMode::AddSpriteTo(TModeSprite* sprite, TABitmap* bitmap, int x, int y, int z,
                                int alpha, bool color_key, bool visible) {
    PlaceSprite(sprite, bitmap, x, y, z, alpha, color_key, visible);
    return sprite;
}

void TMode::LoadSpritePicture(TModeSprite* sprite, const std::string& name, int x, int y, int z,
                              int alpha, bool color_key, bool visible, bool keep_xy) {
    if (!sprite) return;
    // The loaded picture is moved into the bitmap the sprite already shows, so another sprite
    // sharing that bitmap changes as well. A sprite without a Picture loads nothing but is still
    // positioned.
    if (sprite->Picture) {
        auto loaded = LoadPictureFile(name);
        *sprite->Picture = std::move(*loaded);
        sprite->SetPicture(sprite->Picture);
    }
    ++LoadCount;
    // With keep_xy, -1 leaves the coordinate as it is; without it, -1 is an ordinary position.
    if (!keep_xy || x != -1) sprite->SetX(x);
    if (!keep_xy || y != -1) sprite->SetY(y);
    if (z != -1) sprite->SetZ(z);
    sprite->Alpha = alpha;
    sprite->ColorKey = color_key;
    sprite->SetVisible(visible);
    const int w = sprite->Picture ? sprite->Picture->Width() : 0;
    const int h = sprite->Picture ? sprite->Picture->Height() : 0;
    // Any overlap counts: a sprite 100 wide passes at X -99 and is hidden at X -100. The test can
    // only hide, never show.
    const bool on_screen = sprite->X < kScreenWidth && sprite->Y < kScreenHeight &&
                           sprite->X + w > 0 && sprite->Y + h > 0;
    if (!on_screen) sprite->SetVisible(false);
    if (Screen) Screen->Dirty = true;
}

void TMode::SetSpritePicture(TModeSprite* sprite, const std::string& name, int x, int y, int z,
                             int alpha, bool color_key, bool visible) {
    LoadSpritePicture(sprite, name, x, y, z, alpha, color_key, visible, true);
}

void TMode::SetSpritePictureAt(TModeSprite* sprite, const std::string& name, int x, int y, int z,
                               int alpha, bool color_key, bool visible) {
    LoadSpritePicture(sprite, name, x, y, z, alpha, color_key, visible, false);
}

void TMode::SetSpriteBitmap(TModeSprite* sprite, TABitmap* bitmap, int x, int y, int z, int alpha,
                            bool color_key, bool visible) {
    if (!sprite) return;
    sprite->SetPicture(bitmap);
    if (x != -1) sprite->SetX(x);
    if (y != -1) sprite->SetY(y);
    if (z != -1) sprite->Z = z;
    sprite->Alpha = alpha;
    sprite->ColorKey = color_key;
    sprite->SetVisible(visible);
    SortSprites();
    if (Screen) Screen->Dirty = true;
}

void TMode::RemoveSprite(TModeSprite* sprite) {
    auto it = std::find_if(Sprites.begin(), Sprites.end(),
                           [sprite](const auto& s) { return s.get() == sprite; });
    if (it == Sprites.end()) return;
    // Ownership is taken out before the slot is erased, as the sprite's own handler may be
    // running; Bury keeps it alive until that has returned.
    std::unique_ptr<TModeSprite> owned = std::move(*it);
    Sprites.erase(it);
    if (Screen) Screen->Dirty = true;
    if (Form) {
        Form->Forget(sprite);
        Form->Bury(std::move(owned));
    }
}

// --- drawing ---

void TMode::Draw(TABitmap& target) {
    // Handlers run by an animation may add, re-sort or remove sprites: walk by index
    // and read the list afresh each step.
    for (size_t i = 0; i < Sprites.size(); ++i) {
        // The raw pointer stays valid even if Animate removes this very sprite, because
        // RemoveSprite hands it to the form for later deletion.
        TModeSprite* sprite = Sprites[i].get();
        sprite->Animate();
        if (sprite->Animating() && Screen) Screen->NoteAnimation();
        if (sprite->Visible) TABmpSprite::DrawSprite(target, *sprite);
    }
    // Taken between the two layers, so the snapshot holds this mode's sprites but not the root's.
    // The request is dropped even when there is no bitmap to fill.
    if (SnapshotPending) {
        SnapshotPending = false;
        if (Form && Form->SnapshotBitmap) {
            TABitmap& snapshot = *Form->SnapshotBitmap;
            CopyPixels(snapshot, 0, 0, target, 0, 0, target.Width(), target.Height());
        }
    }
    if (this != Root && Root) Root->Draw(target);
}

void TMode::AnimateSprites() {
    for (size_t i = 0; i < Sprites.size(); ++i) {
        TModeSprite* sprite = Sprites[i].get();
        sprite->Animate();
        if (sprite->Animating() && Screen) Screen->NoteAnimation();
    }
    if (this != Root && Root) Root->AnimateSprites();
}

void TMode::ShowOverParent(TMode* child) {
    // TakeCurrentRole clears HoverSprite without a MouseLeave, so the button that opened the child
    // would otherwise keep its hover picture.
    for (auto& sprite : Sprites)
        if (sprite->HoverPicture && sprite->Picture == sprite->HoverPicture)
            sprite->SetPicture(sprite->NormalPicture);
    if (child) child->DrawParent = true;
}

void TMode::Detach() {
    // Owner and the owner's children_ stay as they are, so the mode lives on and Reattach can
    // bring it back.
    if (this != Root && Screen) Screen->Mode = Parent;
    Form->CurMode = Parent;
    Form->HoverSprite = nullptr;
}

void TMode::Reattach() {
    if (!Owner) return;
    Root = Owner->Root;
    Parent = Owner;
    TakeCurrentRole();
    if (OnReattach) OnReattach(this);
}
