/*
 * One set, built on the first call and shared by everyone.
 */
#include "turn/slg_phase_work.h"

TSlgPhaseWork& SlgPhaseWork() {
    static TSlgPhaseWork work;
    return work;
}
