# Sources a unity build (DVR_UNITY) compiles on their own: each declares
# file-local names (a Page or Popup alias, kSkin, kHeadless, kWidth and
# kHeight of a dialog, Skin(), a helper) that another file of the same
# target declares too, which one translation unit cannot hold twice. A file
# leaves this list once its names are its own (renamed, or in a namespace
# named after the file). A new file that clashes fails the unity build, so
# build with -DDVR_UNITY=ON before handing a branch over.
set(DVR_UNITY_ALONE
  # The host's socket, resolver, ODBC and X headers, which declare what the
  # platform's Windows-style headers declare again.
  platform/db/odbc_link.cpp
  platform/display/sdl_x11_test.cpp
  platform/display/x_errors.cpp
  platform/net/dns_query.cpp
  platform/net/host_socket.cpp
  setup/camera/loopback_server.cpp
  # The host's terminal headers define FIONBIO with Linux's number, which
  # would replace the platform's for the socket tests batched after it.
  setup/pos/com_port_test.cpp
  setup/network/fuzz/smtp_reply_feeder.cpp
  setup/network/mail/testing/scripted_smtp_peer.cpp
  setup/network/mail/testing/server_process.cpp
  # The programs' application objects: each is in a file of its own so that
  # only a binary that names theApp links it; in a batch it would come with
  # whatever else the batch defines, and a test's own application object
  # would no longer be the application.
  setup/core/app/corvane_app_object.cpp
  viewer/main/lyskor_app_object.cpp
  # Dialogs and pages of the programs: their layout constants and skin
  # accessors share names.
  setup/camera/dlg_camera.cpp
  setup/camera/dlg_camera_file.cpp
  setup/camera/dlg_camera_list_panel.cpp
  setup/camera/dlg_camera_source.cpp
  setup/camera/dlg_ip_camera.cpp
  setup/camera/dlg_ptz_setup.cpp
  setup/camera/sirrahn_dll.cpp
  setup/core/windows/dlg_setup_main.cpp
  setup/network/dlg_cms_list.cpp
  setup/network/dlg_ftp.cpp
  setup/network/dlg_net_stream.cpp
  setup/network/dlg_remote_notify.cpp
  setup/network/mail/smtp_reply.cpp
  setup/pos/dlg_capture_monitor.cpp
  setup/pos/dlg_item_search.cpp
  setup/pos/dlg_pos_parse_option.cpp
  setup/pos/dlg_pos_section_entry.cpp
  setup/pos/dlg_user_table.cpp
  setup/system/dlg_backup.cpp
  setup/system/dlg_config_backup.cpp
  setup/system/dlg_disk.cpp
  setup/system/dlg_disk_actions.cpp
  setup/system/dlg_disk_date_warning.cpp
  setup/system/dlg_event_action.cpp
  setup/system/dlg_holiday.cpp
  setup/system/dlg_logon_account.cpp
  setup/system/dlg_relay.cpp
  setup/system/dlg_relay_schedule.cpp
  setup/system/dlg_sensor.cpp
  setup/system/dlg_shutdown_times.cpp
  setup/system/dlg_sound.cpp
  setup/system/dlg_system.cpp
  setup/system/dlg_user.cpp
  setup/system/dlg_user_actions.cpp
  setup/system/user_tmp_file.cpp
  viewer/links/snapshot_file.cpp
  viewer/live/sarrowener.cpp
  viewer/main/command_line.cpp
  viewer/main/lyskor_resources.cpp
  viewer/panels/dlg_color_panel.cpp
  viewer/panels/dlg_pacing_panel.cpp
  viewer/panels/dlg_preset_pad.cpp
  viewer/panels/dlg_ptz_panel.cpp
  viewer/panels/dlg_view_option_panel.cpp
  viewer/site_setup/page_connection.cpp
  viewer/site_setup/site_setup_resources.cpp
  # Tests.
  e2e/x_session.cpp
  setup/camera/dlg_camera_file_test.cpp
  setup/camera/dlg_ip_camera_test.cpp
  setup/camera/ok_without_edits_test.cpp
  setup/camera/refused_write_test.cpp
  setup/camera/dlg_camera_list_panel_test.cpp
  setup/camera/dlg_camera_options_test.cpp
  setup/camera/dlg_preset_tour_test.cpp
  setup/camera/dlg_ptz_setup_test.cpp
  setup/camera/dlg_vs_sensor_test.cpp
  setup/controls/grid/grid_companions_test.cpp
  setup/controls/grid/grid_print_test.cpp
  setup/controls/grid/grid_transfer_test.cpp
  setup/core/settings/test_file.cpp
  setup/core/windows/dlg_launcher_test.cpp
  setup/network/mail/smtp_server_test.cpp
  setup/pos/dlg_db_connect_test.cpp
  setup/pos/dlg_item_search_test.cpp
  setup/pos/dlg_pos_section_test.cpp
  setup/pos/dlg_pos_tabs_test.cpp
  setup/pos/dlg_user_table_test.cpp
  setup/system/dlg_backup_test.cpp
  setup/system/dlg_config_backup_test.cpp
  setup/system/dlg_disk_test.cpp
  setup/system/dlg_holiday_test.cpp
  setup/system/dlg_logon_account_test.cpp
  setup/system/dlg_relay_schedule_test.cpp
  setup/system/dlg_relay_test.cpp
  setup/system/dlg_shutdown_times_test.cpp
  setup/system/dlg_sound_test.cpp
  setup/system/dlg_system_test.cpp
  setup/system/dlg_user_test.cpp
  setup/system/ok_without_edits_test.cpp
  setup/system/save_refused_test.cpp
  viewer/main/login_test.cpp
  viewer/main/lyskor_dlg_commands_test.cpp
  viewer/main/lyskor_dlg_test.cpp
)
