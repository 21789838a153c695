// Force-included into a second compile of the POSIX host for the tests: the
// same code under other names, which the fault-injecting host forwards to.
#pragma once

#define host_stdout_is_terminal real_host_stdout_is_terminal
#define host_wait_for_key real_host_wait_for_key
#define host_open_read real_host_open_read
#define host_read real_host_read
#define host_open_write real_host_open_write
#define host_write_text real_host_write_text
#define host_cut_file real_host_cut_file
#define host_close real_host_close
#define host_file_identity real_host_file_identity
#define host_name_identity real_host_name_identity
#define host_error_text real_host_error_text
#define host_out_of_memory_error real_host_out_of_memory_error
#define host_keep_running_on_write_failures real_host_keep_running_on_write_failures
#define host_arguments real_host_arguments
#define host_console_is_own real_host_console_is_own
#define host_folder_part real_host_folder_part
#define host_is_device_name real_host_is_device_name
#define host_readme_name real_host_readme_name
#define host_piped_command real_host_piped_command
#define host_answer_byte real_host_answer_byte
#define host_name_from_answer real_host_name_from_answer
#define host_write_terminal real_host_write_terminal
