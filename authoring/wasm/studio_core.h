// The studio's core: the authoring tool's own functions behind a flat C interface, compiled to
// WebAssembly for zibel-studio.html (web/studio.js calls it) and natively for the tests. Every
// call works on one draft held here: the files of a quiz folder (quiz.toml and its media), as an
// author would keep them on disk. Reading the source, the checks of `zibel build` and `zibel
// check`, the package, the executable and the web page are the very functions the command line
// calls, so what the studio exports is byte for byte what `zibel build` and `zibel html` write from
// the same files.
//
// Conventions:
// - Texts cross the boundary as UTF-8 with their length in bytes (no terminating zero needed);
//   file names are relative to quiz.toml's folder, '/' between folders.
// - Calls that produce bytes (a source, an executable, JSON, a message) leave them in one output
//   buffer, studio_output() / studio_output_size(), valid until the next call that produces some.
// - Calls that check or build keep their diagnostics, which studio_diagnostics() gives as JSON:
//   {"errors": N, "warnings": N, "list": [{"error": true|false, "line": L, "question": J,
//    "field": "answer", "text": "..."}]}; line 0 when unknown, question 0 for a header field,
//   field "" when the text names none (the text then says what it is about). Texts are the
//   tool's own, as `zibel build` and `zibel check` print them.
// - Return values: 0 for success, else a number that the function's comment lists.
#pragma once

#include <cstdint>

#if defined(__EMSCRIPTEN__) || defined(__wasm__)
#define STUDIO_EXPORT extern "C" __attribute__((used, visibility("default")))
#else
#define STUDIO_EXPORT extern "C"
#endif

// Memory in the module for the page's arguments.
STUDIO_EXPORT void* studio_alloc(int size);
STUDIO_EXPORT void studio_free(void* block);

// The output buffer of the last call that produced bytes.
STUDIO_EXPORT const unsigned char* studio_output();
STUDIO_EXPORT int studio_output_size();

// The facts of the format that the form needs, as JSON: {"kinds": ["text", ...], "hint_modes":
// [{"name": "none", "hint_texts": 0}, ...], "max_questions": 96, "max_text": 259,
// "picture_box": 260, "max_files": 10000, "max_bytes": 536870912}, the last two the most files
// and bytes that the studio takes from one archive or folder. Names are those of quiz.toml.
STUDIO_EXPORT void studio_facts();

// --- The draft's files -------------------------------------------------------------------------

// Empties the draft.
STUDIO_EXPORT void studio_files_clear();
// Adds a file, or replaces the one of that name.
STUDIO_EXPORT void studio_file_put(const char* name, int nameSize, const unsigned char* bytes,
                                   int size);
STUDIO_EXPORT void studio_file_remove(const char* name, int nameSize);
// Gives the bytes of a file in the output buffer; 1 when there is none of that name.
STUDIO_EXPORT int studio_file_get(const char* name, int nameSize);
// The files as JSON: [{"name": "quiz.toml", "size": 1234}, ...], in name order.
STUDIO_EXPORT void studio_files();

// --- Opening -----------------------------------------------------------------------------------

// Replaces the draft with the quiz.toml and media files of a .zip: those of the archive's top,
// or of the one folder that holds a quiz.toml. 0, or a ZipResult (authoring/package/zip_archive.h)
// with the entry at fault in the output buffer, or 100 when the archive holds no quiz.toml and
// 101 when it holds several in different folders. Nothing of the draft changes on failure.
STUDIO_EXPORT int studio_open_zip(const unsigned char* bytes, int size);

// Replaces the draft with the source and media of a built quiz, read by the player's own reader
// and named as `zibel extract` names them (exeName, UTF-8, goes into the source's first comment
// line). 0; 1 when it is no quiz, or one that no source can say, with the reason (English) in the
// output buffer. A quiz whose reward codes cannot be read is refused too (2, reason in the
// output): a source written without them would build another quiz.
STUDIO_EXPORT int studio_open_exe(const unsigned char* bytes, int size, const char* exeName,
                                  int exeNameSize);

// Replaces the draft with the starter quiz of `zibel new` (kind 0 text, 1 picture, 2 audio,
// 3 video), its placeholder media included.
STUDIO_EXPORT void studio_new(int kind);

// --- Editing -----------------------------------------------------------------------------------

// The draft's quiz.toml read into JSON for the form: {"kind": "text", "title": ..., "author":
// ..., "explanation": ..., "slots": 1, "slot_labels": [a, b], "hint_mode": "none", "colour":
// "#5A5F96", "enciphered": true, "remember": true, "rewards": [...], "questions": [{"text", "answer",
// "second_answer", "hint", "second_hint", "picture", "answer_picture", "clip", "line"}]}, texts in
// UTF-8. Problems of the source are in studio_diagnostics(). 1 when the draft has no quiz.toml.
STUDIO_EXPORT int studio_draft();

// Sets one field and writes the draft's quiz.toml anew from the quiz (comments of a hand-written
// source are not kept). key is a header field ("title", "author", "explanation", "kind",
// "slots", "slot_label_1", "slot_label_2", "hint_mode", "colour" as "#RRGGBB", "enciphered" and
// "remember" (the web page's [web] remember) as "true"/"false"), "reward" (index: the score, from 1; an empty text past the last code removes
// it) or a question's field ("text", "answer", "second_answer", "hint", "second_hint",
// "picture", "answer_picture", "clip"; index: the question, from 1). Kinds and hint modes by
// their quiz.toml names. 0; 1 for an unknown key or index; 2 for a value that the field cannot
// hold (a character outside code page 1252, a kind or mode of no such name), the reason in the
// output buffer; 3 when the draft's quiz.toml is not valid TOML.
STUDIO_EXPORT int studio_edit(const char* key, int keySize, int index, const char* value,
                              int valueSize);

// Question list operations, questions numbered from 1: "insert" a new empty question at index
// (1..count+1), "remove" index, "duplicate" index (the copy follows it), "move" index to `to`.
// 0; 1 when the operation or a number is out of range or the quiz would pass 96 questions.
STUDIO_EXPORT int studio_question(const char* op, int opSize, int index, int to);

// --- Checks, trying answers --------------------------------------------------------------------

// Runs what `zibel build` checks (the source, every media file) and then `zibel check`'s warnings
// (answers, text widths in the player's fonts), and the web page's clip warnings. 0 when the quiz
// builds, 1 when it has errors; the findings in studio_diagnostics(). The output buffer then holds
// the typical slips of every accepted answer: [{"question": J, "field": "answer", "answer": ...,
// "slips": [{"name": "all lower case", "typed": ..., "verdict": "Quasiment"}]}].
STUDIO_EXPORT int studio_check();

// The player's verdict for a typed text against an accepted one, as JSON {"verdict": "BRAVO",
// "fill": "#00FF00" or ""}. Both texts UTF-8, taken into code page 1252 as the player's fields
// take them.
STUDIO_EXPORT void studio_judge(const char* accepted, int acceptedSize, const char* typed,
                                int typedSize);

// The diagnostics of the last studio_draft, studio_check or export, as JSON (see above).
STUDIO_EXPORT void studio_diagnostics();

// --- Exporting ---------------------------------------------------------------------------------

// The player that exports copy: the page hands over the one it carries. 0; 1 when the bytes are
// not a Zibel player (the reason in studio_diagnostics()).
STUDIO_EXPORT int studio_set_player(const unsigned char* bytes, int size);

// The quiz executable, as `zibel build quiz.toml` writes it from the same files, in the output
// buffer. 0, or 1 with the reasons in studio_diagnostics(); 2 when no player was set.
STUDIO_EXPORT int studio_export_exe();

// The web page, as `zibel html quiz.toml -o NAME.html` writes it, NAME (UTF-8) naming the
// progress file that its "Sauver" downloads (NAME.txt). 0, or 1 with the reasons in
// studio_diagnostics().
STUDIO_EXPORT int studio_export_html(const char* name, int nameSize);

// The page's data block alone (the JSON that the page library plays, web/page_library.js), for
// the preview, without the media files (the page has them: ZibelPage.play's mediaUrls gives
// them): 0, or 1 when the quiz does not build (studio_diagnostics() says why).
STUDIO_EXPORT int studio_preview(const char* name, int nameSize);

// The source as a .zip: quiz.toml and every media file that it names, stored uncompressed, which
// `zibel build quiz.toml` builds once unpacked. 0; 1 when the draft has no quiz.toml.
STUDIO_EXPORT int studio_export_zip();
