// The package's own Harbour functions: loading, the inkey filter and idle task that
// vela.prg installs, typing ahead for headless runs, the title of the screen window.
#include "glue.h"
#include "host_keys.h"
#include "module_loader.h"

#include "program/key_labels.h"

#include "hbapierr.h"
#include "hbapiitm.h"

// __VELALOADMODULE(cPath) -> "" when loaded, else the loader's reason.
HB_FUNC(__VELALOADMODULE) {
    std::string reason = vela::LoadModule(hb_parcx(1));
    hb_retc(reason.c_str());
}

// __VELAMODULEEXTENSION() -> what a module name without an extension gets.
HB_FUNC(__VELAMODULEEXTENSION) { hb_retc(vela::ModuleExtension()); }

HB_FUNC(__VELAUNLOADMODULE) { vela::UnloadModule(); }

HB_FUNC(__VELALOADED) { hb_retl(vela::Loaded()); }

HB_FUNC(__VELAINKEYFILTER) { hb_retni(vela::FilterKey(hb_parni(1))); }

HB_FUNC(__VELAIDLE) { vela::IdleTick(); }

HB_FUNC(__VELABELLS) { hb_retni(vela::Bells()); }

// VELAKEYBOARD(cKeys) -> nKeys: types keys ahead with the host's key labels ({CTRL+Y},
// {ESC}, {PAUSE 0.6}, ...) on the simulated clock. An unknown label types nothing and
// raises an argument error naming it. VELAKEYBOARD() gives the keys still ahead.
HB_FUNC(VELAKEYBOARD) {
    if (hb_pcount() == 0) {
        hb_retns(static_cast<HB_ISIZ>(vela::TypedAhead()));
        return;
    }
    std::vector<tryit::BufferedKey> keys;
    auto bad = tryit::program::KeysOfText(std::string(hb_parcx(1), hb_parclen(1)), keys);
    if (bad) {
        std::string reason = bad->closed ? "unknown key label " + bad->label : "key label not closed: " + bad->label;
        PHB_ITEM error = hb_errRT_New(ES_ERROR, "VELA", EG_ARG, 0, reason.c_str(),
                                      "VELAKEYBOARD", 0, EF_NONE);
        hb_errLaunch(error);
        hb_itemRelease(error);
        return;
    }
    std::vector<std::pair<vela::HostKey, double>> typed;
    for (const auto& k : keys) typed.push_back({vela::HostKey{k.key.code, k.key.modifiers}, k.pauseSeconds});
    vela::TypeAhead(typed);
    hb_retns(static_cast<HB_ISIZ>(keys.size()));
}

// VELATITLE([cTitle]) -> cPrevious: the title of the current window, which the library's
// title filter (VELAINIT's fourth parameter) compares; Harbour's browses have none.
HB_FUNC(VELATITLE) {
    std::string previous = vela::Title();
    if (HB_ISCHAR(1)) vela::SetTitle(std::string(hb_parc(1), hb_parclen(1)));
    hb_retclen(previous.data(), previous.size());
}

// VELAMOVEDKEY([lOn]) -> lPrevious: a key the library takes that moved the record pointer
// comes out of Inkey() as K_VELA_MOVED (vela.ch), so that a browse can refresh.
HB_FUNC(VELAMOVEDKEY) {
    bool previous = HB_ISLOG(1) ? vela::SetMovedKey(hb_parl(1)) : vela::SetMovedKey(vela::SetMovedKey(false));
    hb_retl(previous);
}
