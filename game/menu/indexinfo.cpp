/*
 * Finds a gameplay and an inappurchase object through the runtime and keeps both references. The
 * search runs in start, replaces whatever the scene assigned to those fields, and is not repeated
 * later.
 */
#include "game/menu/indexinfo.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/menu/inappurchase.h"
#include "game/mission/gameplay.h"

DW_COMPONENT(indexinfo) {
    c.field("gp", &indexinfo::gp)
        .field("inapp", &indexinfo::inapp)
        .field("Indexno", &indexinfo::Indexno)
        .field("Textureno", &indexinfo::Textureno)
        .message("button1", &indexinfo::button1)
        .message("button2", &indexinfo::button2);
}

void indexinfo::start() {
    gp = runtime().findObjectOfType<gameplay>();
    inapp = runtime().findObjectOfType<inappurchase>();
}

void indexinfo::button1() {}

void indexinfo::button2() {}
