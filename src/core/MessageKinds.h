#pragma once

// The kinds of message box, shared by the logic's refusals and the screens' dialogs.
namespace Msg
{

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

} // namespace Msg
