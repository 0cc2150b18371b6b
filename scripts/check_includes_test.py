#!/usr/bin/env python3
"""scripts/check_includes over small trees made for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes")


def run_check(files, allow="", settings_allow=""):
    """Writes files ({path: text}) into a fresh git tree and checks it."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        allow_path = os.path.join(root, "allow.txt")
        with open(allow_path, "w", encoding="utf-8") as f:
            f.write(allow)
        settings_allow_path = os.path.join(root, "settings_allow.txt")
        with open(settings_allow_path, "w", encoding="utf-8") as f:
            f.write(settings_allow)
        subprocess.run(["git", "init", "-q", root], check=True)
        subprocess.run(["git", "-C", root, "add", "."], check=True)
        done = subprocess.run([sys.executable, CHECK, "--root", root, "--allow", allow_path,
                               "--settings-allow", settings_allow_path],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


def include(header):
    return f'#include "{header}"\n'


class Arrows(unittest.TestCase):
    # (source, header it includes, the include is forbidden)
    CASES = [
        ("platform/ui/window.cpp", "setup/core/app.h", True),
        ("platform/ui/window.cpp", "platform/display/display.h", True),
        ("platform/ui/window_test.cpp", "platform/display/input_injection.h", False),
        ("platform/display/sdl.cpp", "platform/ui/window.h", False),
        ("outside/murrik/murrik.cpp", "platform/gdi/dc.h", False),
        ("outside/murrik/murrik.cpp", "outside/yarvik/yarvik.h", True),
        ("outside/mediasdk-runtime/session.cpp", "picture/convert.h", False),
        ("common/registry_helper.cpp", "netclient/include/ZOziROR.h", True),
        ("netclient/client/client.cpp", "viewer/main/lyskor.h", True),
        ("h264dec/velbin.cpp", "setup/core/app.h", True),
        ("setup/controls/page_kit.cpp", "setup/camera/dlg_camera.h", True),
        ("setup/controls/page_kit.cpp", "setup/core/app.h", True),
        ("viewer/main/lyskor.cpp", "setup/core/app.h", True),
        ("viewer/grid/grid.cpp", "setup/controls/grid/grid.h", False),
        ("viewer/main/lyskor.cpp", "netclient/client/zoziror_wnd.h", True),
        ("viewer/main/lyskor_test.cpp", "netclient/client/zoziror_wnd.h", True),
        ("viewer/main/lyskor_test.cpp", "netclient/testing/notify_port.h", False),
        ("viewer/live/live_view_wnd_test.cpp", "netclient/protocol/frame_layouts.h", False),
        ("viewer/live/live_view_client.cpp", "netclient/include/ZOziROR.h", False),
        ("viewer/main/lyskor_test.cpp", "setup/core/app.h", True),
        ("viewer/main/lyskor.cpp", "tools/recorder-sim/recorder_sim.h", True),
        ("viewer/main/lyskor_test.cpp", "tools/recorder-sim/recorder_sim.h", False),
        # The viewer's concerns: down the layering only; tests anywhere.
        ("viewer/main/lyskor_dlg.cpp", "viewer/live/live_view_wnd.h", False),
        ("viewer/main/lyskor_dlg.cpp", "viewer/panels/panel_host.h", False),
        ("viewer/main/dlg_login.cpp", "viewer/site_setup/dlg_site_setup.h", False),
        ("viewer/panels/dlg_ptz_panel.cpp", "viewer/skin/skin_text.h", False),
        ("viewer/live/live_view_wnd.cpp", "viewer/records/site_log.h", False),
        ("viewer/live/live_view_wnd.cpp", "viewer/profile/profile_store.h", False),
        ("viewer/site_setup/page_connection.cpp", "viewer/profile/profile_store.h", False),
        ("viewer/site_setup/page_connection.cpp", "viewer/grid/grid_ctrl.h", False),
        ("viewer/live/sarrowener.cpp", "viewer/main/lyskor_dlg.h", True),
        ("viewer/live/video_tile_wnd.cpp", "viewer/main/lyskor_app.h", True),
        ("viewer/live/tile_overlay.h", "viewer/panels/panel_host.h", True),
        ("viewer/skin/skin_display.cpp", "viewer/panels/skinned_panel.h", True),
        ("viewer/panels/dlg_ptz_panel.cpp", "viewer/main/main_window_ids.h", True),
        ("viewer/records/site_log.cpp", "viewer/live/live_view_ids.h", True),
        ("viewer/profile/dlg_new_profile.cpp", "viewer/site_setup/site_setup_ids.h", True),
        ("viewer/site_setup/page_folders.cpp", "viewer/live/live_view_wnd.h", True),
        ("viewer/links/program_folder.cpp", "viewer/records/site_log.h", True),
        ("viewer/grid/grid_ctrl.cpp", "viewer/skin/skin_text.h", True),
        ("viewer/main/lyskor_dlg.cpp", "viewer/app/old_flat.h", True),
        ("viewer/live/sarrowener_test.cpp", "viewer/main/main_window_test_support.h", False),
        ("viewer/fuzz/snapshot_trailer_fuzz.cpp", "viewer/links/snapshot_file.h", False),
        ("setup/camera/dlg_camera.cpp", "setup/system/system_popup.h", True),
        ("setup/pos/dlg_pos_test.cpp", "setup/network/popup_parts.h", True),
        ("setup/network/dlg_mail.cpp", "setup/core/app.h", False),
        ("setup/network/dlg_mail.cpp", "netclient/include/ZOziROR.h", False),
        ("setup/network/dlg_mail.cpp", "netclient/session/session.h", True),
        ("setup/camera/dlg_camera.cpp", "picture/convert.h", False),
        # A subsystem's tests and test support keep its arrows; a test of two
        # subsystems lives beside them.
        ("setup/camera/dlg_camera_options_test.cpp", "setup/system/dlg_event_action.h", True),
        ("setup/pos/pos_popup_test_support.h", "setup/network/testing/popup_test_support.h", True),
        ("setup/camera/camera_test_support.h", "setup/core/windows/popup_test_support.h", False),
        ("setup/crossing/camera_page_event_popups_test.cpp", "setup/system/dlg_event_action.h", False),
        ("setup/crossing/system_page_popups_test.cpp", "setup/pos/dlg_db_connect.h", False),
        # A testing folder is test code whatever its files are named.
        ("setup/network/testing/smtp_peer.cpp", "tools/recorder-sim/recorder_sim.h", False),
        ("setup/network/mail/smtp_peer.cpp", "tools/recorder-sim/recorder_sim.h", True),
    ]

    def test_each_arrow(self):
        for source, header, forbidden in self.CASES:
            with self.subTest(source=source, header=header):
                code, out = run_check({source: include(header), header: ""})
                self.assertEqual(code, 1 if forbidden else 0, out)
                if forbidden:
                    self.assertIn(f"{source}:1: includes {header}", out)

    def test_a_header_named_beside_the_file_is_judged_by_where_it_lives(self):
        files = {"platform/ui/window.cpp": include("helper.h"), "platform/ui/helper.h": "",
                 "platform/ui/other.cpp": include("app.h"), "setup/core/app.h": ""}
        code, out = run_check(files)
        self.assertEqual(code, 1, out)
        self.assertIn("platform/ui/other.cpp:1: includes setup/core/app.h", out)
        self.assertNotIn("window.cpp", out)

    def test_system_headers_and_unknown_headers_are_left_alone(self):
        code, out = run_check({"platform/ui/window.cpp": "#include <vector>\n" + include("gen/made.h")})
        self.assertEqual(code, 0, out)


class AllowList(unittest.TestCase):
    TREE = {"setup/camera/dlg.cpp": include("setup/system/popup.h"), "setup/system/popup.h": ""}

    def test_a_listed_pair_passes_and_only_that_pair(self):
        allow = "# reason\nsetup/camera/dlg.cpp -> setup/system/popup.h\n"
        self.assertEqual(run_check(self.TREE, allow)[0], 0)
        tree = dict(self.TREE, **{"setup/camera/new.cpp": include("setup/system/popup.h")})
        code, out = run_check(tree, allow)
        self.assertEqual(code, 1)
        self.assertIn("setup/camera/new.cpp:1", out)

    def test_a_pair_that_no_longer_occurs_fails(self):
        allow = ("setup/camera/dlg.cpp -> setup/system/popup.h\n"
                 "setup/camera/gone.cpp -> setup/system/popup.h\n")
        code, out = run_check(self.TREE, allow)
        self.assertEqual(code, 1)
        self.assertIn("gone.cpp -> setup/system/popup.h no longer occurs", out)

    def test_a_malformed_line_stops_the_check(self):
        code, _ = run_check(self.TREE, "setup/camera/dlg.cpp setup/system/popup.h\n")
        self.assertNotEqual(code, 0)


class SettingsCalls(unittest.TestCase):
    CALL = 'int n = GetPrivateProfileInt("SYSTEM", "BD_CHANNEL", 16, path);\n'
    # (file, text, the file is caught)
    CASES = [
        ("setup/system/dlg_config_backup.cpp", CALL, True),
        ("setup/camera/dlg_camera.cpp", "void F() {\n  ::WritePrivateProfileString(s, k, v, p);\n}\n", True),
        ("setup/network/dlg_mail.h", "auto* read = &GetPrivateProfileStringA;\n", True),
        ("setup/pos/dlg_pos.cpp", "WritePrivateProfileSection(s, text, p);\n", True),
        ("setup/camera/preview/net.cpp", "GetPrivateProfileSectionNames(buffer, size, p);\n", True),
        # Tests may set up and read back the file as the recorder would.
        ("setup/system/dlg_config_backup_test.cpp", CALL, False),
        ("setup/network/testing/mail_peer.cpp", CALL, False),
        # The settings model itself and code outside the subsystems.
        ("setup/core/settings/profile_io.cpp", CALL, False),
        ("viewer/profile/profile_store.cpp", CALL, False),
        # Only code counts: a name in a comment or a text is no call.
        ("setup/system/dlg_config_backup.cpp",
         '// once called GetPrivateProfileInt\n/* WritePrivateProfileString(\n */\n'
         'const char* k = "GetPrivateProfileInt(";\n', False),
        ("setup/system/dlg_config_backup.cpp", "int MyGetPrivateProfileInt();\n", False),
    ]

    def test_each_file(self):
        for path, text, caught in self.CASES:
            with self.subTest(path=path, text=text):
                code, out = run_check({path: text})
                self.assertEqual(code, 1 if caught else 0, out)
                if caught:
                    self.assertIn(f"{path}:{text.count(chr(10), 0, text.index('Private')) + 1}: calls ", out)

    def test_a_listed_file_passes_and_only_that_file(self):
        tree = {"setup/camera/dlg_camera.cpp": self.CALL, "setup/camera/values.cpp": self.CALL}
        code, out = run_check(tree, settings_allow="# reason\nsetup/camera/dlg_camera.cpp\n")
        self.assertEqual(code, 1, out)
        self.assertIn("setup/camera/values.cpp:1: calls GetPrivateProfileInt", out)
        self.assertNotIn("dlg_camera.cpp:1", out)
        allow = "setup/camera/dlg_camera.cpp\nsetup/camera/values.cpp\n"
        self.assertEqual(run_check(tree, settings_allow=allow)[0], 0)

    def test_a_listed_file_that_no_longer_calls_fails(self):
        tree = {"setup/camera/dlg_camera.cpp": "// GetPrivateProfileInt went to the model\n"}
        code, out = run_check(tree, settings_allow="setup/camera/dlg_camera.cpp\n")
        self.assertEqual(code, 1)
        self.assertIn("setup/camera/dlg_camera.cpp no longer calls a settings-file function", out)

    def test_a_malformed_line_stops_the_check(self):
        code, _ = run_check({}, settings_allow="setup/camera/dlg_camera.cpp -> setup/core/x.h\n")
        self.assertNotEqual(code, 0)


class TheTree(unittest.TestCase):
    def test_the_repository_passes(self):
        done = subprocess.run([sys.executable, CHECK], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout)


if __name__ == "__main__":
    unittest.main()
