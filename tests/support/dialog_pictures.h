#pragma once
// The pictures of the shared report and confirmation dialogs with the sizes the game's
// own have (a button is a strip of four cells), for tests that write flat stand-ins.

#include <map>
#include <string>
#include <utility>

inline const std::map<std::string, std::pair<int, int>>& DialogPictureSizes() {
    static const std::map<std::string, std::pair<int, int>> sizes = {
        {"pic00000.jpg", {1024, 600}},   {"dlg_rep00A.jpg", {488, 224}},
        {"dlg_rep00B.jpg", {488, 224}},  {"Btn_DlRep.jpg", {4 * 120, 32}},
        {"Dlg_Confirm.jpg", {520, 96}},  {"Dlg_ConfirmYN.jpg", {520, 96}},
        {"Btn_dl000.jpg", {4 * 96, 32}}, {"Btn_Yes.jpg", {4 * 88, 32}},
        {"Btn_No.jpg", {4 * 88, 32}},
    };
    return sizes;
}
