#pragma once

// What a master screen's form is doing: the buttons' captions follow it, never the other way.
enum class EditMode { Browse, Adding, Editing };
