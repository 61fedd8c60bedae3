/*
 * Shows a folder chooser and reports the choice through a callback. pick_folder returns as soon as
 * the dialog is shown. The answer comes later in on_response, which receives the callback as a
 * heap copy, reads the folder, releases the dialog and then calls it.
 */
#include "src/platform/gtk/gtk_folder_dialog.hpp"

#include <memory>

namespace tessaryn::app {
namespace {

using FolderPicked = std::function<void(std::optional<std::filesystem::path>)>;

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes back the copy allocated in pick_folder, so it is freed however the handler ends. This
  // relies on one response per dialog.
  std::unique_ptr<FolderPicked> done(static_cast<FolderPicked*>(data));
  std::optional<std::filesystem::path> folder;
  if (response == GTK_RESPONSE_ACCEPT) {
    // The name is null when the choice has no local path; the caller then gets no folder, as after
    // a cancel.
    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      folder = std::filesystem::path(name);
      g_free(name);
    }
  }
  // Drops the reference from gtk_file_chooser_native_new, so the name must be read before this.
  g_object_unref(dialog);
  (*done)(std::move(folder));
}

}  // namespace

void pick_folder(GtkWindow* parent, const std::string& title,
                 const std::optional<std::filesystem::path>& start_folder,
                 std::function<void(std::optional<std::filesystem::path>)> done) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (start_folder) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start_folder->c_str());
  }
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), new FolderPicked(std::move(done)));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace tessaryn::app
