# The end-to-end table: every folder of tests/jobs is one test, jobs/NAME,
# which runs the Linux program on a scratch copy of the folder's job/ and
# checks the messages, Image.img and the files left against its expected/
# (scripts/run-job.sh). A new folder joins at the next build.
file(GLOB QUENDRIX_JOB_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/jobs/*/job)
set(QUENDRIX_JOB_FLAGS)
if(QUENDRIX_SANITIZE)
  set(QUENDRIX_JOB_FLAGS --sanitized)
endif()
foreach(job_dir IN LISTS QUENDRIX_JOB_DIRS)
  get_filename_component(job_folder ${job_dir} DIRECTORY)
  get_filename_component(job_name ${job_folder} NAME)
  add_test(NAME jobs/${job_name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/run-job.sh
                   $<TARGET_FILE:quendrix> ${job_folder} ${QUENDRIX_JOB_FLAGS})
  set_tests_properties(jobs/${job_name} PROPERTIES TIMEOUT 60)
endforeach()
