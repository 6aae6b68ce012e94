// Opening, finishing, detaching and destroying modes.

#include <gtest/gtest.h>

#include "tests/support/shell_fixture.h"

namespace {

using ModeLifecycle = ShellTest;

// Constructing a mode with a parent is enough to open it. The parent's state 3 is kept twice, in
// its own SavedState and in the child's ParentState, while its State becomes -1, the parked value.
TEST_F(ModeLifecycle, OpeningAModeMakesItCurrentAndParksTheParent) {
    TMode* root = form->RootMode;
    root->State = 3;
    auto* child = new TRecordingMode(root);
    EXPECT_EQ(form->CurMode, child);
    EXPECT_EQ(form->Screen->Mode, child);
    EXPECT_EQ(child->Parent, root);
    EXPECT_EQ(child->Root, root);
    EXPECT_EQ(root->State, -1);
    EXPECT_EQ(root->SavedState, 3);
    EXPECT_EQ(child->ParentState, 3);
    EXPECT_EQ(root->ResultCode, -1);
}

TEST_F(ModeLifecycle, AModeFinishesWithAResultCodeAndItsParentRunsAgain) {
    auto* parent = new TRecordingMode(form->RootMode, "Parent");
    auto* child = new TRecordingMode(parent, "Child");
    std::vector<int> returned;
    child->OnReturn = [&](TMode*, const TModeResult& r) { returned.push_back(r.Code); };
    child->ReturnResult({child, parent, 21});
    // Order matters: the result is handed over first, while the child still exists, and the
    // finished state then lets the next frame remove it.
    child->State = kStateFinished;
    Frame();  // the child frees itself in its UpdateFrame
    EXPECT_EQ(form->CurMode, parent);
    EXPECT_EQ(parent->ResultCode, 21);
    // Finishing the child does not put the parent's old state back. The parent still reads -1 and
    // learns what happened from ResultCode.
    EXPECT_EQ(parent->State, -1);
    EXPECT_EQ(returned, std::vector<int>{21});
    EXPECT_TRUE(parent->Children().empty());
    Frame();
    // One frame counted after two were run: the frame that removed the child did not also run the
    // parent.
    EXPECT_EQ(parent->frames, 1);
}

// The sprite, its handler and the dialog are all still in use while the handler runs, so Free must
// not destroy them until the click has been dealt with.
TEST_F(ModeLifecycle, AModeMayFreeItselfFromItsOwnSpriteHandler) {
    auto* dialog = new TRecordingMode(form->RootMode);
    TModeSprite* ok = dialog->AddSpriteBitmap(Solid(20, 20, 0), 10, 10, 0, 255, false, true);
    ok->OnClick = [dialog](TModeSprite*) {
        dialog->ReturnResult({dialog, dialog->Parent, 1});
        dialog->Free();
    };
    Click(15, 15);  // must not touch freed memory (the sanitizer build checks it)
    EXPECT_EQ(form->CurMode, form->RootMode);
    EXPECT_EQ(form->RootMode->ResultCode, 1);
}

TEST_F(ModeLifecycle, DetachAndReattachMoveTheCurrentRole) {
    auto* slg = new TRecordingMode(form->RootMode, "SlgMode");
    slg->State = 7;
    auto* scene = new TRecordingMode(slg, "AdvMode");
    int reattached = 0;
    scene->OnReattach = [&](TMode*) { ++reattached; };
    scene->Detach();
    EXPECT_EQ(form->CurMode, slg);
    EXPECT_EQ(form->Screen->Mode, slg);
    // Changed while the scene is detached. Reattach parks the parent afresh, so SavedState must
    // become 12 and not the 7 stored when the scene was opened.
    slg->State = 12;
    scene->Reattach();
    EXPECT_EQ(form->CurMode, scene);
    EXPECT_EQ(slg->State, -1);
    EXPECT_EQ(slg->SavedState, 12);
    EXPECT_EQ(reattached, 1);
}

// The strategy mode owns its detached scene mode; freeing the strategy mode must not
// leave the window pointing at either of them.
TEST_F(ModeLifecycle, FreeingAParentWithADetachedChildLeavesNothingDangling) {
    auto* slg = new TRecordingMode(form->RootMode, "SlgMode");
    auto* scene = new TRecordingMode(slg, "AdvMode");
    // The strategy mode becomes current here, and the scene stays its child without being the
    // current mode.
    scene->Detach();
    slg->State = kStateFinished;
    Frame();
    EXPECT_EQ(form->CurMode, form->RootMode);
    EXPECT_EQ(form->Screen->Mode, form->RootMode);
    // More frames after the removal: a pointer kept to either mode would be followed here.
    Frame();
    Frame();
}

TEST_F(ModeLifecycle, FreeingAParentWhileItsDialogIsCurrentHandsTheRoleToTheGrandparent) {
    auto* slg = new TRecordingMode(form->RootMode, "SlgMode");
    auto* dialog = new TRecordingMode(slg, "ConfirmDlg");
    (void)dialog;
    // The usual heir of the dialog's role is its parent, but that parent is being freed too, so
    // the role must pass over it to the root mode.
    slg->Free();
    form->CollectGarbage();
    EXPECT_EQ(form->CurMode, form->RootMode);
    Frame();
}

}  // namespace
